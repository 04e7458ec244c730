// Gives a test program run under node the process's environment (HUNTFIELD_ASSETS, TMPDIR, ...)
// rather than the fixed one of a page.
Module["preRun"] = [function () { Object.assign(ENV, process.env); }];
