// Runs inside the game's script before main. Saved data lives in /saves, which is loaded from the
// browser's lasting storage (IndexedDB) before the game starts and copied back after each change.
Module.arguments = ["--assets", "/assets", "--data-dir", "/saves"];
Module.preRun = [].concat(Module.preRun || [], () => {
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("saves");
  FS.syncfs(true, (error) => {
    if (error) console.error("flapclimb: saved data could not be read from the browser's storage; this visit starts afresh: " + error);
    removeRunDependency("saves");
  });
});

// Called by the game after a frame that changed a saved file. One copy at a time; a change made
// meanwhile is copied once the running one ends.
(() => {
  let copying = false;
  let again = false;
  Module.persistSaves = () => {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, (error) => {
      copying = false;
      if (error) console.error("flapclimb: saved data could not be written to the browser's storage: " + error);
      if (again) {
        again = false;
        Module.persistSaves();
      }
    });
  };
})();
