// A phone-sized chromium, touch only, plays the web build from the terms panel through building
// 1_1 to its sale and the map, reloads and goes on where it left, survives being hidden, and
// plays offline once loaded. The steps share one page, in order, as a player's session does.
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

test('the page loads with no console error and the terms are accepted by a tap', async () => {
  assert.deepEqual(opened.errors, []);
  const first = await web.state(page);
  assert.ok(web.screenOf(first, 'terms'), JSON.stringify(first));
  const [{ ui }] = await web.driver(page, 'ui');
  const canvas = ui.find((e) => e.name === 'EntryCanvas');
  assert.deepEqual([canvas.rect.w, canvas.rect.h], [390 * 2, 844 * 2]);  // two pixels a CSS pixel

  await web.tapUi(page, finger, 'TermsAcceptButton');
  const playing = await web.waitForState(page, (s) => s.cleaningState === 'Dirty', 20);
  assert.equal(playing.cleaningState, 'Dirty', JSON.stringify(playing));
  assert.equal(web.screenOf(playing, 'terms'), null);
});

test('building 1_1 is foamed and washed by touch drags', async () => {
  const start = await web.state(page);
  assert.equal(start.currentBuildingName, '1_1');
  const washed = await web.sweep(page, finger, (s) => s.cleaningState === 'Clear' ||
                                                     web.screenOf(s, 'offer') !== null);
  assert.ok(washed.painted.r >= 0.5 || washed.cleaningState === 'Clear', JSON.stringify(washed));
  const offer = await web.waitForState(page, (s) => web.screenOf(s, 'offer')?.offer > 0, 10);
  assert.ok(web.screenOf(offer, 'offer'), JSON.stringify(offer));
});

test('the offers appear and a sale is booked, then the map shows', async () => {
  const before = await web.state(page);
  const offer = web.screenOf(before, 'offer');
  assert.equal(offer.number, 1);
  await web.tapUi(page, finger, 'OfferAcceptButton');
  const summary = await web.waitForState(page, (s) => web.screenOf(s, 'offer')?.summary, 10);
  assert.equal(web.screenOf(summary, 'offer').profit, offer.offer - 100, JSON.stringify(summary));
  await web.sleep(2300);
  await web.tapUi(page, finger, 'OfferNoThanksButton');
  const sold = await web.waitForState(page, (s) => web.screenOf(s, 'map') !== null, 10);
  assert.equal(sold.profitSoldHouses['1_1'], offer.offer - 100, JSON.stringify(sold));
  assert.deepEqual(sold.cleanHouses, ['1_1']);
  assert.equal(web.screenOf(sold, 'map').district, 1);
});

test('after a reload the game goes on where it left', async () => {
  const left = await web.state(page);
  // The page stores the progress in IndexedDB as soon as it is written.
  await page.waitForFunction(() => !window.sudsville.persisting(), null, { timeout: 10000 });
  await page.reload();
  await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 60000 });
  const back = await web.waitForState(page, (s) => s.frame > 5, 10);
  assert.equal(web.screenOf(back, 'terms'), null, 'the terms are not asked again');
  assert.deepEqual(back.cleanHouses, left.cleanHouses);
  assert.equal(back.money, left.money);
  assert.deepEqual(back.profitSoldHouses, left.profitSoldHouses);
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
  const a = await web.state(page);
  await web.sleep(1000);
  const b = await web.state(page);
  assert.ok(b.frame > a.frame + 10, `frames went from ${a.frame} to ${b.frame}`);
});

test('the page plays offline once loaded', async () => {
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null,
                             null, { timeout: 20000 });
  const before = await web.state(page);
  server.stop();
  await browser.context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 60000 });
  const back = await web.waitForState(page, (s) => s.frame > 5, 10);
  assert.deepEqual(back.cleanHouses, before.cleanHouses);
  await browser.context.setOffline(false);
});
