// Drives the browser build in headless Chromium as a player would, and checks that a best score
// survives a reload. Usage: node smoke-test.js PAGE_URL SCREENSHOT_DIR
const { chromium } = require("playwright-core");
const path = require("path");

const [url, shots] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

// Waits for the main menu, which follows the loading screen.
async function menu(page) {
  for (let i = 0; i < 120; ++i) {
    const { buttons } = await ask(page, { cmd: "buttons" });
    if (buttons.some((b) => b.path === "Canvas/MainMenu/Play" && b.interactable)) return;
    await sleep(250);
  }
  throw new Error("the main menu's Play button never came");
}

const score = async (page) => (await ask(page, { cmd: "static", name: "GameManager.Score" })).value;
const best = async (page) => (await ask(page, { cmd: "settings.get", key: "BestScore" })).value;

async function main() {
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    // No name is looked up: the page's server is the only address the test may reach.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
           "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
  });
  // A portrait phone.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true });
  const outside = [];
  await context.route((u) => u.hostname !== "127.0.0.1", (route) => {
    outside.push(route.request().url());
    return route.abort();
  });
  const page = await context.newPage();
  const problems = [];
  if (process.env.FLAPCLIMB_WEB_LOG) page.on("console", (m) => console.log("page: " + m.text()));
  page.on("pageerror", (e) => problems.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") problems.push(m.text() + " " + JSON.stringify(m.location())); });
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`${r.url()} answered ${r.status()}`); });

  const firstFrame = await load(page);
  console.log(`first frame after ${Math.round(firstFrame)} ms`);
  await menu(page);
  await page.screenshot({ path: path.join(shots, "menu.png") });
  const bestBefore = await best(page);
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // Headless Chromium lets sound start before any tap; a phone's browser holds it back until one,
  // which is what this stands for.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  const silent = await audioState();
  check(silent === "suspended", `held-back sound before the first tap (${silent})`);

  await ask(page, { cmd: "click", path: "Canvas/MainMenu/Play" });
  await sleep(800);
  const canvas = await page.locator("canvas").boundingBox();
  const tapAt = { x: canvas.x + canvas.width / 2, y: canvas.y + canvas.height * 0.6 };
  let climbed = 0;
  for (let i = 0; i < 40 && climbed < 3; ++i) {
    // A phone's touches and a desktop's clicks both flap.
    if (i % 2) await page.mouse.click(tapAt.x, tapAt.y);
    else await page.touchscreen.tap(tapAt.x, tapAt.y);
    await sleep(350);
    climbed = await score(page);
  }
  await page.screenshot({ path: path.join(shots, "run.png") });
  check(climbed > 0, `taps climbed: the page shows a score of ${climbed}`);
  const audio = await audioState();
  check(audio === "running", `the sound runs after the first tap (${audio})`);

  // Left alone, the character falls and the run ends; the best score is saved then.
  for (let i = 0; i < 60 && (await best(page)) <= bestBefore; ++i) await sleep(250);
  const saved = await best(page);
  check(saved >= climbed && saved > bestBefore, `the run ended with a best score of ${saved}`);
  await sleep(1000);  // the browser's storage writes in the background
  await page.screenshot({ path: path.join(shots, "game-over.png") });

  // A link opens in a new tab, as after the player's tap on "Rate now"; it goes nowhere here.
  await page.mouse.click(tapAt.x, tapAt.y);
  const tab = context.waitForEvent("page", { timeout: 10000 });
  await ask(page, { cmd: "send", object: "GameManager", message: "OpenURL", arg: 0 });
  await (await tab).close();
  check(outside.some((u) => u.includes("example.com")), `a link opened in a new tab (${outside.join(", ")})`);

  await load(page);
  await menu(page);
  check((await best(page)) === saved, `after a reload the best score is ${saved} again`);
  check(problems.length === 0, "no errors on the page" + (problems.length ? ": " + problems.join("; ") : ""));
  await browser.close();
}

main().catch((e) => {
  console.error("test-web: " + e.message);
  process.exit(1);
});
