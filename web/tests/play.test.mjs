// A phone-sized chromium, touch only, plays the web build from the terms panel through building
// 1_1 to its sale and the map, reloads and goes on where it left, keeps a second tab out,
// survives being hidden, and plays offline once loaded. The steps share one browser profile, in
// order, as a player's session does. Last, a German desktop browser at 1280 x 720 with a mouse,
// whose player asks for reduced motion.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './harness.mjs';

let server, browser, page, finger, opened;

before(async () => {
  server = await web.serve();
  browser = await web.launch();
  page = browser.context.pages()[0] || await browser.context.newPage();
  opened = await web.open(page, server.url);
  finger = await web.Finger.on(page);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// The success pattern and the short tick of the haptics, as navigator.vibrate takes them.
const success = [20, 20, 80];
const tick = [20];

test('the page loads with no console error, sound starts at the first tap, the terms are accepted by it', async (t) => {
  assert.deepEqual(opened.errors, []);
  t.diagnostic(`first frame ${opened.firstFrame.toFixed(0)} ms after navigation start`);
  // A bound a loaded two-core machine meets: the time itself is a figure (figures.mjs).
  assert.ok(opened.firstFrame < 15000, `first frame after ${opened.firstFrame} ms`);
  const first = await web.state(page);
  assert.ok(web.screenOf(first, 'terms'), JSON.stringify(first));
  assert.equal(first.language, 'EN');
  const [{ ui }] = await web.driver(page, 'ui');
  const canvas = ui.find((e) => e.name === 'EntryCanvas');
  assert.deepEqual([canvas.rect.w, canvas.rect.h], [390 * 2, 844 * 2]);  // two pixels a CSS pixel
  const before = await web.audioStates(page);
  assert.ok(before.length > 0 && before.every((s) => s === 'suspended'), JSON.stringify(before));
  await web.screenshot(page, 'phone-terms');

  await web.tapUi(page, finger, 'TermsAcceptButton');
  const playing = await web.waitForState(page, (s) => s.cleaningState === 'Dirty', 20);
  assert.equal(playing.cleaningState, 'Dirty', JSON.stringify(playing));
  assert.equal(web.screenOf(playing, 'terms'), null);
  assert.equal(playing.settings.reducedMotion, false, JSON.stringify(playing.settings));
  assert.deepEqual(await web.audioStates(page), before.map(() => 'running'));
});

test('building 1_1 is foamed and washed by touch drags, which vibrate', async () => {
  const start = await web.state(page);
  assert.equal(start.currentBuildingName, '1_1');
  await page.evaluate(() => { window.sudsvilleVibrations.length = 0; });
  let shot = false;
  const washed = await web.sweep(page, finger, (s) => {
    if (!shot && s.cleaningState === 'Foam') {
      shot = true;
      web.screenshot(page, 'phone-foamed').catch(() => {});
    }
    return s.cleaningState === 'Clear' || web.screenOf(s, 'offer') !== null;
  });
  assert.ok(washed.painted.r >= 0.5 || washed.cleaningState === 'Clear', JSON.stringify(washed));
  const offer = await web.waitForState(page, (s) => web.screenOf(s, 'offer')?.offer > 0, 30);
  assert.ok(web.screenOf(offer, 'offer'), JSON.stringify(offer));

  // Ticks while the finger sprays, the success pattern when the foam and the wash are done.
  const vibrations = await page.evaluate(() => window.sudsvilleVibrations);
  const kinds = new Set(vibrations.map((p) => JSON.stringify(p)));
  assert.deepEqual([...kinds].sort(), [JSON.stringify(success), JSON.stringify(tick)].sort());
  assert.equal(vibrations.filter((p) => JSON.stringify(p) === JSON.stringify(success)).length, 2);
  assert.ok(vibrations.length > 20, `${vibrations.length} vibrations`);
});

// The sale's card from the summary: the page offers it to the share sheet where the browser can
// share files, and downloads it where it cannot or the share is refused. Here the share sheet is
// a stand-in that takes the file, measures it, and refuses (as a browser does once the tap's
// gesture has run out), so one SHARE shows both roads.
async function shareTheCard(page, finger) {
  await page.evaluate(() => {
    window.sudsvilleShared = [];
    navigator.canShare = (data) => Array.isArray(data?.files) && data.files.length === 1;
    navigator.share = async (data) => {
      const file = data.files[0];
      const bitmap = await createImageBitmap(file);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      // The two pictures' places on the card, 504 x 800 each, side by side.
      const left = context.getImageData(24, 190, 504, 800).data;
      const right = context.getImageData(552, 190, 504, 800).data;
      let differ = 0;
      for (let i = 0; i < left.length; i += 4) {
        differ += Math.abs(left[i] - right[i]) + Math.abs(left[i + 1] - right[i + 1]) +
                  Math.abs(left[i + 2] - right[i + 2]);
      }
      window.sudsvilleShared.push({ name: file.name, type: file.type, title: data.title,
                                    width: bitmap.width, height: bitmap.height,
                                    differ: differ / (left.length / 4 * 3) });
      throw new DOMException('the gesture has run out', 'NotAllowedError');
    };
  });
  await web.driver(page, 'events');
  const download = page.waitForEvent('download', { timeout: 60000 });
  await web.tapUi(page, finger, 'OfferShareButton', 10);
  const saved = await download;
  await page.waitForFunction(() => window.sudsvilleShared.length > 0, null, { timeout: 10000 });
  const [shared] = await page.evaluate(() => window.sudsvilleShared);
  assert.match(shared.name, /^sudsville-1_1-\d{8}-\d{6}\.png$/);
  assert.deepEqual([shared.type, shared.title, shared.width, shared.height],
                   ['image/png', 'Sudsville', 1080, 1350]);
  assert.ok(shared.differ > 12, `the halves differ by ${shared.differ}`);  // dirty and clean
  assert.equal(saved.suggestedFilename(), shared.name);
  const [{ events }] = await web.driver(page, 'events');
  assert.deepEqual(events.filter((e) => 'share' in e), [{ share: { file: shared.name } }]);
}

test('the offers appear and a sale is booked, then the map shows', async (t) => {
  const before = await web.state(page);
  const offer = web.screenOf(before, 'offer');
  assert.equal(offer.number, 1);
  await web.screenshot(page, 'phone-offer');
  await web.tapUi(page, finger, 'OfferAcceptButton');
  const summary = await web.waitForState(page, (s) => web.screenOf(s, 'offer')?.summary, 30);
  assert.equal(web.screenOf(summary, 'offer').profit, offer.offer - 100, JSON.stringify(summary));
  await web.screenshot(page, 'phone-summary');
  await t.test('SHARE on the summary offers the card to the share sheet, else downloads it',
               () => shareTheCard(page, finger));
  // The summary's buttons take taps once they have come in (2 s of game time for this one).
  await web.sleep(1500);
  await web.tapUi(page, finger, 'OfferNoThanksButton', 30);
  const sold = await web.waitForState(page, (s) => web.screenOf(s, 'map') !== null, 30);
  assert.equal(sold.profitSoldHouses['1_1'], offer.offer - 100, JSON.stringify(sold));
  assert.deepEqual(sold.cleanHouses, ['1_1']);
  assert.equal(web.screenOf(sold, 'map').district, 1);
  await web.sleep(600);
  await web.screenshot(page, 'phone-map');
});

test('a change is stored before the game goes on: a reload at once finds it', async () => {
  const left = await web.state(page);
  assert.equal(left.settings.vibrate, true);
  // The options' switch and the reload in one go, with no time for anything in between.
  await Promise.all([
    page.waitForEvent('load'),
    page.evaluate(() => { window.sudsville.driver('settings off on'); location.reload(); }),
  ]);
  await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 60000 });
  const back = await web.waitForState(page, (s) => s.frame > 5, 30);
  assert.equal(web.screenOf(back, 'terms'), null, 'the terms are not asked again');
  assert.equal(back.settings.vibrate, false);
  assert.deepEqual(back.cleanHouses, left.cleanHouses);
  assert.equal(back.money, left.money);
  assert.deepEqual(back.profitSoldHouses, left.profitSoldHouses);
  const stored = await page.evaluate(() => Object.keys(localStorage).sort());
  assert.deepEqual(stored, ['sudsville/prefs.json', 'sudsville/prefs.json.bak']);
  await web.driver(page, 'settings on on');
});

test('a second tab on the same profile waits with a message and starts once the first is closed', async () => {
  const left = await web.state(page);
  const second = await browser.context.newPage();
  await second.goto(`${server.url}index.html?driver`);
  await second.waitForFunction(() => /another tab/.test(document.getElementById('message').textContent),
                               null, { timeout: 30000 });
  await web.sleep(1000);
  assert.equal(await second.evaluate(() => window.sudsvilleFirstFrame), undefined);
  assert.equal(await second.evaluate(() => !!Module.calledRun), false);
  await web.screenshot(second, 'phone-second-tab');

  await page.close();
  await second.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 30000 });
  assert.equal(await second.evaluate(() => document.getElementById('message').textContent), '');
  const back = await web.waitForState(second, (s) => s.frame > 5, 30);
  assert.deepEqual(back.cleanHouses, left.cleanHouses);
  assert.equal(back.money, left.money);
  page = second;
  finger = await web.Finger.on(page);
});

test('the game keeps running after the page is hidden and shown again', async () => {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await web.sleep(500);
  await setHidden(false);
  // Counted in the game's own frames and time: the wall clock is only a deadline that a loaded
  // two-core machine meets, never a rate.
  const a = await web.state(page);
  const b = await web.waitForState(page, (s) => s.frame >= a.frame + 30 && s.time > a.time, 60);
  assert.ok(b.frame >= a.frame + 30, `frames went from ${a.frame} to ${b.frame}`);
  assert.ok(b.time > a.time, `the game's time stood at ${a.time}`);
});

test('the page plays offline once loaded', async () => {
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null,
                             null, { timeout: 20000 });
  const before = await web.state(page);
  await browser.context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 60000 });
  const back = await web.waitForState(page, (s) => s.frame > 5, 30);
  assert.deepEqual(back.cleanHouses, before.cleanHouses);
  await browser.context.setOffline(false);
});

test('a German desktop browser at 1280 x 720 plays in German with the mouse, with less motion as its player asks', async () => {
  const desktop = await web.launch({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1,
                                     hasTouch: false, isMobile: false, locale: 'de-DE',
                                     reducedMotion: 'reduce' });
  try {
    const tab = desktop.context.pages()[0] || await desktop.context.newPage();
    const loaded = await web.open(tab, server.url);
    assert.deepEqual(loaded.errors, []);
    assert.deepEqual(await tab.evaluate(() => navigator.languages[0]), 'de-DE');
    const first = await web.state(tab);
    assert.equal(first.language, 'DE');
    await web.screenshot(tab, 'desktop-terms-de');
    const at = await web.locate(tab, 'TermsAcceptButton');
    await tab.mouse.click(at.x, at.y);
    const playing = await web.waitForState(tab, (s) => s.cleaningState === 'Dirty', 20);
    assert.equal(playing.cleaningState, 'Dirty');
    assert.equal(playing.language, 'DE');
    assert.equal(playing.settings.reducedMotion, true, JSON.stringify(playing.settings));
    await web.sleep(500);
    await web.screenshot(tab, 'desktop-playing-de');
  } finally {
    await desktop.close();
  }
});
