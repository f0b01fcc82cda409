// The page's own version of a runtime helper, linked in place of the runtime's.
mergeInto(LibraryManager.library, {
  // SDL hands over its audio context here once it made it. A phone's browser lets sound start only
  // in a gesture that ends (a tap's end, a click, a key), not at a touch's start: each such gesture
  // tries until the sound runs, and again whenever the browser stopped it.
  $autoResumeAudioContext: function (context) {
    ["touchend", "pointerup", "click", "keydown"].forEach((type) => {
      document.addEventListener(type, () => {
        if (context.state !== "running" && context.state !== "closed")
          context.resume().catch((e) => console.warn("flapclimb: the sound cannot start yet: " + e));
      }, { capture: true, passive: true });
    });
  },
});
