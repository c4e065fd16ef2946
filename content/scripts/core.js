// Runs on every machine before any other script.
console.log = __stdoutln__;
