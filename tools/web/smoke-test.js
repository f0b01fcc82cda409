// Drives the browser build in headless Chromium as a phone's player would, with touches only: at
// a 1x, 2x, 2.6x and 3x pixel ratio the picture fills the page's largest portrait box with the
// device's pixels, sound starts with the first tap, taps climb, a best score survives a reload,
// and the page, kept by its service worker, starts again without a network.
// Usage: node smoke-test.js PAGE_URL SCREENSHOT_DIR
const { chromium } = require("playwright-core");
const path = require("path");

const [url, shots] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kShape = 720 / 1280;
const kBootWaitMs = 2000;

function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log("ok: " + what);
}

// One automation request, answered by the game between two frames.
async function ask(page, request) {
  const answer = await page.evaluate(
    (r) => JSON.parse(Module.ccall("flapclimb_answer", "string", ["string"], [JSON.stringify(r)])), request);
  if (!answer.ok) throw new Error(JSON.stringify(request) + " answered " + JSON.stringify(answer));
  return answer;
}

async function load(page) {
  await page.goto(url);
  await page.waitForFunction(() => window.flapclimbFirstFrameMs, null, { timeout: 120000 });
  return page.evaluate(() => window.flapclimbFirstFrameMs);
}

// Waits for the main menu's Play button, which follows the loading screen; its place on the canvas.
async function playButton(page) {
  for (let i = 0; i < 600; ++i) {
    const { buttons } = await ask(page, { cmd: "buttons" });
    const play = buttons.find((b) => b.path === "Canvas/MainMenu/Play" && b.interactable && b.at);
    if (play) return play.at;
    await sleep(50);
  }
  throw new Error("the main menu's Play button never came");
}

async function menuGone(page) {
  for (let i = 0; i < 100; ++i) {
    const { buttons } = await ask(page, { cmd: "buttons" });
    if (!buttons.some((b) => b.path.startsWith("Canvas/MainMenu/") && b.interactable)) return;
    await sleep(50);
  }
  throw new Error("the main menu stayed after Play");
}

const canvasBox = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  const r = c.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, pixelsX: c.width, pixelsY: c.height,
           pageX: innerWidth, pageY: innerHeight, ratio: devicePixelRatio };
});

// A point of the game's 720 x 1280 canvas, on the page.
async function onPage(page, [x, y]) {
  const box = await canvasBox(page);
  return { x: box.x + (x / 720) * box.width, y: box.y + (y / 1280) * box.height };
}

const touch = async (page, at) => {
  const p = await onPage(page, at);
  await page.touchscreen.tap(p.x, p.y);
};

// The canvas is the page's largest box of the game's shape, its pixels the device's, and the
// game's picture takes all of them.
async function checkShape(page, label) {
  await sleep(400);  // the game follows the page at its next frame
  const box = await canvasBox(page);
  const picture = await ask(page, { cmd: "screenshot", file: "/tmp/shape.png" });
  const near = (a, b, by) => Math.abs(a - b) <= by;
  const seen = `${label}: page ${box.pageX}x${box.pageY} at ${box.ratio}x, canvas ${box.width}x${box.height} ` +
               `points, ${box.pixelsX}x${box.pixelsY} pixels, picture ${picture.width}x${picture.height}`;
  check(near(box.width / box.height, kShape, 0.005), `${seen}: portrait 9:16`);
  check(box.width <= box.pageX + 0.5 && box.height <= box.pageY + 0.5 &&
        (near(box.width, box.pageX, 1) || near(box.height, box.pageY, 1)), `${seen}: the largest box the page holds`);
  check(near(box.pixelsX, box.width * box.ratio, 1) && near(box.pixelsY, box.height * box.ratio, 1),
        `${seen}: one canvas pixel for each of the device's`);
  check(near(picture.width, box.pixelsX, 2) && near(picture.height, box.pixelsY, 2), `${seen}: the picture fills it`);
}

const score = async (page) => (await ask(page, { cmd: "static", name: "GameManager.Score" })).value;
const best = async (page) => (await ask(page, { cmd: "settings.get", key: "BestScore" })).value;
const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);

// Which gesture each start of the sound came in. A phone's browser lets sound start only in a
// gesture that ends (headless Chromium lets it start at once: the test holds it back itself).
const kSoundGestures = ["touchend", "pointerup", "click", "keydown"];
function recordSoundStarts() {
  const resume = AudioContext.prototype.resume;
  window.flapclimbSoundStarts = [];
  AudioContext.prototype.resume = function () {
    window.flapclimbSoundStarts.push(window.event ? window.event.type : "no gesture");
    return resume.call(this);
  };
}
const holdSound = (page) => page.evaluate(async () => {
  window.flapclimbSoundStarts = [];
  await Module.SDL2.audioContext.suspend();
});

async function checkSoundStartsOnTap(page, label, at) {
  await holdSound(page);
  const before = await audioState(page);
  check(before === "suspended", `${label}: no sound before the tap (${before})`);
  await touch(page, at);
  await sleep(300);
  const after = await audioState(page);
  const starts = await page.evaluate(() => window.flapclimbSoundStarts);
  check(after === "running", `${label}: the sound runs after the tap (${after})`);
  check(starts.length > 0 && starts.every((s) => kSoundGestures.includes(s)),
        `${label}: the sound was started in a gesture that counts (${starts.join(", ")})`);
}

// Play pressed by a touch, and taps until the score moves; sound starts at the first tap, and
// again at a later one when the browser had stopped it.
async function playByTouch(page, label, shots) {
  const play = await playButton(page);
  await checkSoundStartsOnTap(page, `${label}, Play`, play);
  // The main menu's buttons still take taps while it slides away: wait until it has gone.
  await menuGone(page);
  let climbed = 0;
  for (let i = 0; i < 40 && climbed < 3; ++i) {
    await touch(page, [360, 760]);
    await sleep(250);
    climbed = await score(page);
  }
  await page.screenshot({ path: path.join(shots, `run-${label}.png`) });
  check(climbed > 0, `${label}: taps climbed: the page shows a score of ${climbed}`);
  await checkSoundStartsOnTap(page, `${label}, a tap after the browser stopped the sound`, [360, 760]);
  return climbed;
}

function watch(page, problems) {
  if (process.env.FLAPCLIMB_WEB_LOG) page.on("console", (m) => console.log("page: " + m.text()));
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text() + " " + JSON.stringify(m.location())); });
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`${r.url()} answered ${r.status()}`); });
}

async function phone(browser, viewport, ratio) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: true, isMobile: ratio > 1 });
  const outside = [];
  await context.route((u) => u.hostname !== "127.0.0.1", (route) => {
    outside.push(route.request().url());
    return route.abort();
  });
  await context.addInitScript(recordSoundStarts);
  const page = await context.newPage();
  return { context, page, outside };
}

// A desktop screen, a phone at 3x and one at 2.6x: the picture's shape and sound, and taps climb.
async function screens(browser, problems) {
  const screensToTry = [
    { label: "1x", viewport: { width: 1440, height: 900 }, ratio: 1, play: true },
    { label: "3x", viewport: { width: 412, height: 915 }, ratio: 3, play: true },
    { label: "2.6x", viewport: { width: 412, height: 870 }, ratio: 2.625, play: false },
  ];
  for (const s of screensToTry) {
    const { context, page } = await phone(browser, s.viewport, s.ratio);
    watch(page, problems);
    await load(page);
    await playButton(page);
    await checkShape(page, s.label);
    if (s.play) await playByTouch(page, s.label, shots);
    await context.close();
  }
}

// A phone at 2x through a whole visit and the next ones: turned round, a run to its end, a
// reload, and a start without a network.
async function visits(browser, problems) {
  const { context, page, outside } = await phone(browser, { width: 390, height: 844 }, 2);
  watch(page, problems);
  const firstFrame = await load(page);
  console.log(`first visit: first frame after ${Math.round(firstFrame)} ms`);
  await playButton(page);
  await checkShape(page, "2x");
  await page.screenshot({ path: path.join(shots, "menu.png") });
  const bestBefore = await best(page);
  const climbed = await playByTouch(page, "2x", shots);

  await page.setViewportSize({ width: 844, height: 390 });
  await checkShape(page, "2x turned to landscape");
  await page.screenshot({ path: path.join(shots, "landscape.png") });
  await page.setViewportSize({ width: 390, height: 844 });
  await checkShape(page, "2x turned back");

  // Left alone, the character falls and the run ends; the best score is saved then.
  for (let i = 0; i < 60 && (await best(page)) <= bestBefore; ++i) await sleep(250);
  const saved = await best(page);
  check(saved >= climbed && saved > bestBefore, `the run ended with a best score of ${saved}`);
  await sleep(1500);  // the browser's storage writes in the background
  await page.screenshot({ path: path.join(shots, "game-over.png") });

  // A link opens in a new tab, as after the player's tap on "Rate now"; it goes nowhere here.
  await touch(page, [360, 760]);
  const tab = context.waitForEvent("page", { timeout: 10000 });
  await ask(page, { cmd: "send", object: "GameManager", message: "OpenURL", arg: 0 });
  await (await tab).close();
  check(outside.some((u) => new URL(u).protocol === "https:"), `a link opened in a new tab (${outside.join(", ")})`);

  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  });
  check(controlled, "the service worker keeps the page");
  // What Chromium finds missing before it offers to install the page (on a phone, to the home screen).
  const devtools = await context.newCDPSession(page);
  const manifest = await devtools.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && manifest.data, `the manifest reads (${JSON.stringify(manifest.errors)})`);
  // The test's browser profile is a private one, where nothing installs whatever the page.
  const missing = (await devtools.send("Page.getInstallabilityErrors")).installabilityErrors
    .filter((e) => e.errorId !== "in-incognito");
  check(missing.length === 0, `the page can be installed (${JSON.stringify(missing)})`);
  // Rasters made on the first visit come back from the browser's storage before the game starts.
  // The boot scene shows its loading overlay for 2 s of game time whatever is kept.
  const started = Date.now();
  const revisitFrame = await load(page);
  const keptRasters = await page.evaluate(() => FS.readdir("/rasters").filter((n) => !n.startsWith(".")).length);
  await playButton(page);
  const revisit = Date.now() - started;
  check(keptRasters > 0, `after a reload the kept rasters are there before the game draws (${keptRasters})`);
  check((await best(page)) === saved, `after a reload the best score is ${saved} again`);
  console.log(`revisit: Play usable ${revisit} ms after the reload began (first frame at ${Math.round(revisitFrame)} ms, ` +
              `then the boot's ${kBootWaitMs} ms)`);

  await context.setOffline(true);
  await load(page);
  await playButton(page);
  check(await page.evaluate(() => navigator.serviceWorker.controller !== null), "offline, the service worker serves the page");
  const kept = await page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith("flapclimb-")));
  check(kept.length === 1, `one set of the game's files is kept (${kept.join(", ")})`);
  await playByTouch(page, "offline", shots);
  await context.setOffline(false);
  await context.close();
}

async function main() {
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    // No name is looked up: the page's server is the only address the test may reach.
    // Chromium's sandbox does not run as root.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
           ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])],
  });
  const problems = [];
  await visits(browser, problems);
  await screens(browser, problems);
  check(problems.length === 0, "no errors on the page" + (problems.length ? ": " + problems.join("; ") : ""));
  await browser.close();
}

main().catch((e) => {
  console.error("test-web: " + e.message);
  process.exit(1);
});
