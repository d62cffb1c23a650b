// The host's logic arrives in the files beside this one.
