// Entry point of the application library, called by the host once it has loaded libApp.so.
extern "C" __attribute__((visibility("default"))) int kavri_app_main()
{
    return 0;
}
