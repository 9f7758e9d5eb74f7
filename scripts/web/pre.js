// Runs in the game's JavaScript before its main: the data folder (/data: the settings, the log)
// lives in the page's IndexedDB store, read in before the game starts. The engine pushes it back
// after each save (eng::PersistentFiles).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('brackwin-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('brackwin: the stored data could not be read (' + err + '); starting afresh');
    removeRunDependency('brackwin-data');
  });
});
