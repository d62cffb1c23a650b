#pragma once

#include <QString>

// What the shared test main prepared for this test process.
namespace TestSupport {

// The temporary folder that serves as HOME (and holds the documents and XDG folders).
QString homeDir();

// A folder for pictures and other files a person may want to look at after the run
// (KAVRI_TEST_OUTPUT_DIR when set, else a folder below the build tree).
QString outputDir();

} // namespace TestSupport
