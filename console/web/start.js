// Starts the program once, as the page or Node.js loads it (--extern-post-js, after the program's
// factory, -sMODULARIZE): each start makes a program of its own, with a console of its own, as a run
// again does (console.js).
startProgram();
