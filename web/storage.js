// Runs before the game (emscripten --pre-js). The data folder /data is the page's IndexedDB:
// it is read in before main starts, and Module.persistDataFolder (called by the game after each
// save) writes the changes back. One write-back at a time; asks that come while one runs are
// folded into one more after it, so the last save always reaches the database.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('slowstrike-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('saved data could not be read from IndexedDB: ' + error);
    removeRunDependency('slowstrike-data');
  });
});

(function () {
  let running = false;
  let again = false;
  let failures = 0;
  Module.storageWrites = 0;  // completed write-backs, for the page and its tests
  Module.storageBusy = () => running || again;
  Module.persistDataFolder = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        // A file that went away while the write-back ran (SQLite's journal at close) fails it;
        // the next one sees the folder as it is now. Only a second failure in a row is reported.
        failures++;
        if (failures >= 2) console.warn('saved data could not be written to IndexedDB: ' + error);
        if (failures < 3) again = true;
      } else {
        failures = 0;
        Module.storageWrites++;
      }
      if (again) {
        again = false;
        Module.persistDataFolder();
      }
    });
  };
})();
