// The browser tests of the web build: serves build/web on 127.0.0.1, drives Chromium with puppeteer-core.
//
// node run.cjs PUPPETEER_DIR SOURCE_DIR [--only NAME]
// Runs every scenario under docs/scenarios/ in the page as the suite runs them natively (headless, a fresh
// data folder), clicks like a player from the main menu into a battle, switches the sound off there, reloads
// the page and checks that the switch was kept, and saves screenshots of the menu and the battle.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [puppeteerDir, sourceDir, ...rest] = process.argv.slice(2);
const puppeteer = require(path.join(puppeteerDir, 'node_modules', 'puppeteer-core'));
const only = rest[0] === '--only' ? rest[1] : null;
const drawnOnly = rest[0] === '--drawn';
const menuOnly = rest[0] === '--menu';
const webDir = path.join(sourceDir, 'build', 'web');
const shotDir = path.join(webDir, 'screenshots');
const kScenarioTimeout = 600e3;  // ms for one scenario; the longest takes well under a minute
const kWidth = 1280, kHeight = 720;  // the page's size: the game's reference screen, one pixel per pixel

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// A static server of build/web on the loopback interface only, on a port the system picks.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(webDir, name);
    if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end('not found');
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function pageUrl(base, args, env = {}) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  for (const [k, v] of Object.entries(env)) q.append('env', `${k}=${v}`);
  return `${base}/firestep.html?${q}`;
}

// Opens the page and collects what the game prints; `files` are put in its file system before it starts.
async function open(browser, url, files = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: kWidth, height: kHeight });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => {
    log.push('page error: ' + e.message);
    page.evaluate((m) => { window.firestepError = m; }, e.message).catch(() => {});
  });
  await page.evaluateOnNewDocument((f) => { window.firestepFiles = f; }, files);
  await page.goto(url, { waitUntil: 'load' });
  return { page, log };
}

async function exitCode(page, timeout) {
  await page.waitForFunction('window.firestepExitCode !== undefined || window.firestepError !== undefined',
                             { timeout, polling: 200 });
  return page.evaluate('window.firestepExitCode === undefined ? -1 : window.firestepExitCode');
}

// Runs one script in the page, headless and from a fresh data folder, as the native suite does.
async function runScript(browser, base, scriptPath, files = {}, extraArgs = []) {
  const { page, log } = await open(browser, pageUrl(base, ['--headless', '--quiet', ...extraArgs,
                                                           '--scenario', scriptPath]), files);
  let code;
  try {
    code = await exitCode(page, kScenarioTimeout);
  } catch (e) {
    code = 'timeout';
  }
  await page.close();
  return { code, log };
}

// Where the element lies on the page, or null while it is not shown.
async function elementAt(page, name) {
  const at = await page.evaluate((n) => {
    if (!window.Module || !Module.calledRun) return '';
    return Module.ccall('firestep_element_at', 'string', ['string'], [n]);
  }, name);
  if (!at) return null;
  const [fx, fy] = at.split(' ').map(Number);
  return { x: fx * kWidth, y: fy * kHeight };
}

async function waitForElement(page, names, timeout = 60e3) {
  const start = Date.now();
  for (;;) {
    for (const n of names) {
      const at = await elementAt(page, n);
      if (at) return { name: n, at };
    }
    if (Date.now() - start > timeout) throw new Error(`none of ${names.join(', ')} was shown in ${timeout / 1000} s`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

async function click(page, names, log) {
  const { name, at } = await waitForElement(page, names);
  log.push(`web-test: clicking ${name} at ${Math.round(at.x)}, ${Math.round(at.y)}`);
  await page.mouse.click(at.x, at.y);
  return name;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's own work per frame in a drawn battle, for the report: fight.txt in a page that draws it, and
// the same script natively, drawn offscreen, when the native build is there.
async function drawn(browser, base, failures) {
  // The script's screenshots go to docs/ as in the native suite's window run.
  const timed = await open(browser, pageUrl(base, ['--quiet', '--data-dir', '/tmp/timed', '--scenario',
                                                   '/scenarios/fight.txt'], { FIRESTEP_FRAME_WORK: '1' }),
                           { '/docs/.folder': '' });
  try {
    const code = await exitCode(timed.page, kScenarioTimeout);
    const line = timed.log.find((l) => l.includes('frame work over'));
    console.log(`web-test: fight.txt in a drawn page: exit ${code}; ${line || 'no frame figures'}`);
    if (code !== 0) {
      failures.push('fight.txt in a drawn page');
      console.log(`  ${timed.log.slice(-30).join('\n  ')}`);
    }
  } catch (e) {
    failures.push('fight.txt in a drawn page: ' + e.message);
  }
  await timed.page.close();
  const native = path.join(sourceDir, 'build', 'ci', 'firestep');
  if (!fs.existsSync(native)) return;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'firestep-native-'));
  fs.mkdirSync(path.join(work, 'docs'));
  const r = require('child_process').spawnSync(native, ['--headless', '--offscreen', '--quiet', '--data-dir',
    path.join(work, 'data'), '--scenario', path.join(sourceDir, 'docs', 'scenarios', 'fight.txt')],
    { cwd: work, encoding: 'utf8', env: { ...process.env, FIRESTEP_FRAME_WORK: '1', SDL_AUDIODRIVER: 'dummy',
                                          SDL_VIDEODRIVER: 'dummy' } });
  const line = (r.stderr || '').split('\n').find((l) => l.includes('frame work over'));
  console.log(`web-test: fight.txt natively, offscreen: exit ${r.status}; ${line || 'no frame figures'}`);
  fs.rmSync(work, { recursive: true, force: true });
}

// The main menu in Russian and in Chinese, drawn with the page's cut-down font, for a person to look at.
async function languages(browser, base, failures) {
  for (const [code, number] of [['ru', 1], ['zh', 4]]) {
    const shot = `/shots/web-menu-${code}.png`;
    const script = `seed 1\npref int language ${number}\nwait 2\nscreenshot ${shot}\n`;
    const { page, log } = await open(browser, pageUrl(base, ['--quiet', '--data-dir', '/tmp/lang', '--scenario',
                                                             '/tmp/lang.txt']), { '/tmp/lang.txt': script, '/shots/.folder': '' });
    try {
      const code_ = await exitCode(page, kScenarioTimeout);
      const bytes = await page.evaluate((p) => Array.from(Module.FS.readFile(p)), shot);
      fs.writeFileSync(path.join(shotDir, path.basename(shot)), Buffer.from(bytes));
      if (code_ !== 0) throw new Error(`exit ${code_}: ${log.slice(-5).join(' / ')}`);
      console.log(`web-test: the main menu in language ${number} drawn (screenshots/${path.basename(shot)})`);
    } catch (e) {
      failures.push(`main menu in language ${number}: ${e.message}`);
    }
    await page.close();
  }
}

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'firestep-web-test-'));
  const browser = await puppeteer.launch({
    protocolTimeout: kScenarioTimeout + 60e3,
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // No sandbox when run as root (CI); WebGL on the CPU, as a machine without a GPU has it.
    // Sound waits for a gesture, as in a browser a player opens.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=user-gesture-required',
           `--window-size=${kWidth},${kHeight}`],
  });
  const failures = [];
  const t0 = Date.now();
  try {
    // 1. Every scenario, by glob, as the native suite runs them.
    const scenarios = fs.readdirSync(path.join(sourceDir, 'docs', 'scenarios')).filter((f) => f.endsWith('.txt')).sort();
    for (const s of scenarios) {
      if (drawnOnly || menuOnly) break;
      if (only && s !== only && s !== only + '.txt') continue;
      // The account and online scenarios play against the game's own service, which a page cannot run
      // (no sockets, no threads); natively they run in the suite.
      if (/^(account|online)_/.test(s)) {
        console.log(`web-test: scenario ${s} skipped: the page has no online service of its own`);
        continue;
      }
      const started = Date.now();
      const { code, log } = await runScript(browser, base, `/scenarios/${s}`, {}, ['--data-dir', '/tmp/scenario']);
      const secs = ((Date.now() - started) / 1000).toFixed(1);
      if (code === 0) {
        console.log(`web-test: scenario ${s} passed (${secs} s)`);
      } else {
        failures.push(`scenario ${s}`);
        console.log(`web-test: scenario ${s} FAILED (exit ${code}, ${secs} s)\n  ${log.slice(-30).join('\n  ')}`);
      }
    }
    if (only) return;
    if (drawnOnly) return await drawn(browser, base, failures);

    // 2. The check that the preference test can fail: a fresh profile has the sound on.
    const check = { '/tmp/sound-off.txt': 'seed 1\nexpect pref soundMuted 1\n' };
    const before = menuOnly ? { code: 1 } : await runScript(browser, base, '/tmp/sound-off.txt', check);
    if (before.code === 0) failures.push('a fresh page already had the sound switched off');

    // 3. A player's way from the main menu into a battle, with real clicks on the canvas.
    const { page, log } = await open(browser, pageUrl(base, [], { FIRESTEP_FRAME_WORK: '1' }));
    try {
      await waitForElement(page, ['StatisticsButton']);
      const audioState = () => page.evaluate(() => {
        const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
        return ctx ? ctx.state : 'none';
      });
      const soundBefore = await audioState();
      // The menu's way to the first battle: the campaigns, the British campaign, its first level. Each
      // screen shows one of these; the furthest along is clicked, after closing a prompt that covers it.
      const way = ['SocialMediaCloseButton', 'BrassveilCloseButton', 'LevelButton0', 'BritishCampaignButton',
                   'CampaignsButton'];
      let menuShot = false;
      for (let i = 0; i < 8 && !(await elementAt(page, 'PauseButton')); ++i) {
        const shown = await waitForElement(page, way);
        if (!menuShot && shown.name === 'CampaignsButton') {
          await sleep(2000);  // the menu's backdrop battle under way, its prompts closed
          await page.screenshot({ path: path.join(shotDir, 'web-menu.png') });
          menuShot = true;
        }
        await click(page, way, log);
        await sleep(1500);
      }
      await waitForElement(page, ['PauseButton'], 60e3);
      // Browsers hold sound back until a gesture; the first click must have started it.
      const soundAfter = await audioState();
      log.push(`web-test: sound ${soundBefore} before the first click, ${soundAfter} after it`);
      // (Headless Chromium starts sound without a gesture whatever its autoplay policy, so only the state
      // after the click is asked for; the log says what it was before.)
      if (soundAfter !== 'running') throw new Error(`the sound is ${soundAfter} after the first click`);
      // Buy what the level offers for a few seconds, as a player would, then look at it.
      for (let i = 0; i < 6; ++i) {
        const slot = await elementAt(page, 'Slot0');
        if (slot) await page.mouse.click(slot.x, slot.y);
        await sleep(1200);
      }
      await sleep(3000);
      await page.screenshot({ path: path.join(shotDir, 'web-battle.png') });
      // The sound switch of the pause menu writes a preference; it must be in IndexedDB for the reload.
      await click(page, ['PauseButton'], log);
      await click(page, ['SoundButton'], log);
      await page.waitForFunction('Module.firestepStorageIdle()', { timeout: 20e3, polling: 100 });
      await sleep(500);
      console.log('web-test: clicked from the main menu into a battle and switched the sound off');
      console.log(log.filter((l) => l.startsWith('web-test: sound')).join('\n'));
      // The canvas follows the page: a narrower page gets a narrower canvas, and the game draws into it.
      await page.setViewport({ width: 1000, height: kHeight });
      await page.waitForFunction('document.getElementById("canvas").width === 1000 * devicePixelRatio',
                                 { timeout: 10e3, polling: 100 });
      await sleep(1000);
      await page.screenshot({ path: path.join(shotDir, 'web-battle-1000x720.png') });
      console.log('web-test: the canvas followed the page to 1000 x 720');
    } catch (e) {
      await page.screenshot({ path: path.join(shotDir, 'web-failure.png') }).catch(() => {});
      failures.push('menu to battle: ' + e.message + ' (build/web/screenshots/web-failure.png shows the page)');
      console.log(`web-test: menu to battle FAILED: ${e.message}\n  ${log.slice(-30).join('\n  ')}`);
    }
    await page.close();

    // 4. After the reload the game reads the preference written before it.
    const after = await runScript(browser, base, '/tmp/sound-off.txt', check);
    if (after.code === 0) {
      console.log('web-test: the sound switch written before the reload was read after it');
    } else {
      failures.push('preference across a reload');
      console.log(`web-test: preference across a reload FAILED (exit ${after.code})\n  ${after.log.slice(-20).join('\n  ')}`);
    }

    if (!menuOnly) await drawn(browser, base, failures);
    await languages(browser, base, failures);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`web-test: ${((Date.now() - t0) / 1000).toFixed(0)} s in the browser`);
  if (failures.length) {
    console.log(`web-test: ${failures.length} failure(s): ${failures.join('; ')}`);
    process.exit(1);
  }
  console.log('web-test: everything passed');
}

main().catch((e) => {
  console.error('web-test:', e);
  process.exit(1);
});
