// Runs inside the game's script before main. Saved data lives in /saves and the kept rasters of the
// art in /rasters; both are loaded from the browser's lasting storage (IndexedDB) before the game
// starts and copied back after changes (the game calls Module.persistSaves and persistRasters).
Module.arguments = ["--assets", "/assets", "--data-dir", "/saves"];

// One copy of a folder to the browser's storage at a time; a change made meanwhile is copied once
// the running one ends.
function keptFolder(folder, what) {
  let copying = false;
  let again = false;
  const mount = () => FS.lookupPath(folder).node.mount;
  const persist = () => {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    IDBFS.syncfs(mount(), false, (error) => {
      copying = false;
      if (error) console.error(`flapclimb: ${what} could not be written to the browser's storage: ${error}`);
      if (again) {
        again = false;
        persist();
      }
    });
  };
  const load = () => {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency(folder);
    IDBFS.syncfs(mount(), true, (error) => {
      if (error) console.error(`flapclimb: ${what} could not be read from the browser's storage; this visit starts without: ${error}`);
      removeRunDependency(folder);
    });
  };
  return { load, persist };
}

(() => {
  const saves = keptFolder("/saves", "saved data");
  const rasters = keptFolder("/rasters", "the kept rasters");
  Module.persistSaves = saves.persist;
  Module.persistRasters = rasters.persist;
  Module.preRun = [].concat(Module.preRun || [], saves.load, rasters.load);
})();
