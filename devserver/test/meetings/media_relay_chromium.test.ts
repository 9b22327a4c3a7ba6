/** The relay driven by real WebRTC peers: pages of a headless Chromium publishing their (fake) camera with simulcast and their microphone. */
import type { Browser, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { call, startTestServer } from '../harness.ts';
import { FOUR_MEMBERS, joinAsMember, launchChromium, relayTicket, seen, sendFrom, until, WEEKLY_SYNC } from './chromium_member.ts';

let server: RunningServer;
let browser: Browser;
const pages: Page[] = [];
beforeAll(async () => {
  server = await startTestServer();
  // Chromium starts slowly on a loaded machine.
  browser = await launchChromium();
}, 150_000);
afterEach(async () => {
  await Promise.all(pages.splice(0).map((page) => page.close()));
  await server.reset();
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

const join = async (email: string, camera: { width: number; height: number } | null) => {
  const page = await joinAsMember(browser, server, await relayTicket(server, email), camera);
  pages.push(page);
  return page;
};
const relay = async () => (await call(server, '/__control/relay')).body.rooms[0].participants as any[];

// A loaded machine can stall one WebRTC start-up; a case that fails once runs again.
describe('media relay with Chromium', { timeout: 120_000, retry: 1 }, () => {
  it('forwards a simulcast camera that the other side decodes, and a layer choice changes the layer sent', async () => {
    const sender = await join('olivia.owner@acme.test', { width: 640, height: 360 });
    const receiver = await join('mona.manager@acme.test', null);
    const frames = (s: Awaited<ReturnType<typeof seen>>) => Object.values(s.video)[0]?.frames ?? 0;

    const first = await until(() => seen(receiver), (s) => frames(s) > 10);
    expect(frames(first)).toBeGreaterThan(10);
    const pid = first.tracks[0].id.split('::')[0];
    expect(first.tracks).toEqual(expect.arrayContaining([{ id: `${pid}::microphone`, stream: pid }, { id: `${pid}::camera`, stream: pid }]));
    const camera = async () => (await relay()).flatMap((p) => p.forwarded).find((f: any) => f.name === `${pid}::camera`);
    const published = (await relay()).find((p) => p.participantId === pid).published.find((p: any) => p.source === 'camera');
    expect(published.layers).toEqual(expect.arrayContaining(['f', 'h', 'q']));
    expect(await camera()).toMatchObject({ layer: 'h', sending: 'h' });

    await sendFrom(receiver, { type: 'layer', track_id: `${pid}::camera`, rid: 'f' });
    expect(await until(camera, (f) => f.sending === 'f')).toMatchObject({ layer: 'f', sending: 'f' });
    const after = await until(() => seen(receiver), (s) => frames(s) > frames(first) + 20);
    expect(frames(after)).toBeGreaterThan(frames(first) + 20);
  });

  it('a connection whose consent to send ran out takes it back while the member is there, and the pictures come back', async () => {
    await join('olivia.owner@acme.test', { width: 320, height: 180 });
    const receiver = await join('mona.manager@acme.test', null);
    const frames = (s: Awaited<ReturnType<typeof seen>>) => Object.values(s.video)[0]?.frames ?? 0;
    const first = await until(() => seen(receiver), (s) => frames(s) > 10);
    expect(frames(first)).toBeGreaterThan(10);

    // On a busy machine a few late answers to the relay's checks end its consent; Chromium's side stays connected.
    const expired = await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'expire', email: 'mona.manager@acme.test' } });
    expect(expired.body).toEqual({ count: 1 });
    const mona = async () => (await relay()).find((p) => p.userId === server.app.store.users.byEmail('mona.manager@acme.test')!.id);
    expect(await until(mona, (p) => p.consentRenewals === 1)).toMatchObject({ consentRenewals: 1 });
    const stopped = frames(await seen(receiver));
    const after = await until(() => seen(receiver), (s) => frames(s) > stopped + 20);
    expect(frames(after)).toBeGreaterThan(stopped + 20);
  });

  it('four members each receive the other three\'s camera and microphone; a layer choice changes only what its subscriber gets', async () => {
    const members: Page[] = [];
    for (const email of FOUR_MEMBERS) members.push(await join(email, { width: 320, height: 180 }));
    const userIds = FOUR_MEMBERS.map((email) => server.app.store.users.byEmail(email)!.id);
    const inRoom = await until(relay, (ps) => ps.length === 4);
    const pids = userIds.map((userId) => inRoom.find((p) => p.userId === userId)?.participantId as string);
    const othersOf = (i: number) => pids.filter((_, j) => j !== i);

    // Per member, for each other member: "ok" when their camera is decoded and their microphone heard, else the figures.
    const receiving = (s: Awaited<ReturnType<typeof seen>>, i: number) => Object.fromEntries(othersOf(i).map((pid) => {
      const [video, audio] = [s.video[`${pid}::camera`], s.audio[`${pid}::microphone`]];
      const ok = (video?.frames ?? 0) > 10 && (audio?.packets ?? 0) > 10;
      return [pid, ok ? 'ok' : `camera ${JSON.stringify(video)}, microphone ${JSON.stringify(audio)}`];
    }));
    const everything = (i: number) => Object.fromEntries(othersOf(i).map((pid) => [pid, 'ok']));
    const all = await until(() => Promise.all(members.map(seen)), (views) => views.every((v, i) => Object.values(receiving(v, i)).every((r) => r === 'ok')), 60_000);
    all.forEach((view, i) => {
      expect(receiving(view, i)).toEqual(everything(i));
      const named = othersOf(i).flatMap((pid) => [{ id: `${pid}::camera`, stream: pid }, { id: `${pid}::microphone`, stream: pid }]);
      expect(view.tracks).toEqual(expect.arrayContaining(named));
      // Nothing of one's own comes back.
      expect(view.tracks.some((t) => t.id.startsWith(`${pids[i]}::`))).toBe(false);
    });

    // Olivia and Mona both watch Adam's camera at the half-size layer; Olivia switches to the other two.
    const [olivia, , mona] = members;
    const adamCamera = `${pids[1]}::camera`;
    const width = async (page: Page) => (await seen(page)).video[adamCamera]?.width;
    expect(await until(() => width(olivia), (w) => w === 160, 15_000)).toBe(160);
    for (const [rid, wanted] of [['q', 80], ['f', 320]] as const) {
      await sendFrom(olivia, { type: 'layer', track_id: adamCamera, rid });
      expect(await until(() => width(olivia), (w) => w === wanted, 15_000)).toBe(wanted);
      expect(await width(mona)).toBe(160);
    }
    // Four real peers on a loaded machine: room for every wait above to run out and say which one did.
  }, 150_000);
});
