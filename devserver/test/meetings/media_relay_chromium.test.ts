/** The relay driven by real WebRTC peers: two headless Chromium pages, one publishing its (fake) camera and microphone with simulcast. */
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { signRelayTicket } from '../../src/meetings/join_tokens.ts';
import type { RunningServer } from '../../src/server.ts';
import { call, startTestServer } from '../harness.ts';

const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';
let server: RunningServer;
let browser: Browser;
beforeAll(async () => {
  server = await startTestServer();
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', '--disable-features=WebRtcHideLocalIpsWithMdns', '--no-sandbox'],
  });
  // Chromium starts slowly on a loaded machine.
}, 90_000);
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

const ticket = (email: string) => {
  const user = server.app.store.users.byEmail(email)!;
  return signRelayTicket(server.app.config.callSecret, { meetingId: WEEKLY_SYNC, userId: user.id, name: email, guest: false });
};

/** The signalling of the call client, cut down: join, answer offers (placing the tracks into the receive-only slots once), publish. */
const client = async (args: { wsUrl: string; token: string; roomId: string; publish: boolean }) => {
  const w = window as any;
  const stream = args.publish ? await navigator.mediaDevices.getUserMedia({ audio: true, video: { width: 640, height: 360 } }) : null;
  const pc = new RTCPeerConnection({ bundlePolicy: 'max-bundle' });
  const ws = new WebSocket(args.wsUrl);
  w.__log = []; w.__tracks = []; w.__pc = pc;
  let first = true;
  pc.onicecandidate = (e) => { if (e.candidate) ws.send(JSON.stringify({ type: 'ice', target: 'sfu', candidate: e.candidate.candidate, sdp_mid: e.candidate.sdpMid, sdp_m_line_index: e.candidate.sdpMLineIndex })); };
  pc.ontrack = (e) => w.__tracks.push({ id: e.track.id, stream: e.streams[0]?.id });
  let chain = Promise.resolve();
  ws.onmessage = (ev) => { chain = chain.then(async () => {
    const m = JSON.parse(ev.data); w.__log.push(m.type + (m.message ? ':' + m.message : ''));
    if (m.type === 'offer') {
      await pc.setRemoteDescription({ type: 'offer', sdp: m.sdp });
      if (first && stream) {
        const recv = m.sdp.split(/\r?\nm=/).slice(1).filter((s: string) => /\r?\na=recvonly/.test(s)).map((s: string) => /a=mid:(\S+)/.exec(s)?.[1]);
        for (const track of stream.getTracks()) {
          const t = pc.getTransceivers().find((x) => recv.includes(x.mid) && x.receiver.track.kind === track.kind && !x.sender.track);
          if (!t) continue;
          t.direction = 'sendonly'; await t.sender.replaceTrack(track);
          ws.send(JSON.stringify({ type: 'publish', track_id: track.id, source: track.kind === 'audio' ? 'microphone' : 'camera' }));
        }
      }
      first = false;
      await pc.setLocalDescription(await pc.createAnswer());
      ws.send(JSON.stringify({ type: 'answer', target: 'sfu', sdp: pc.localDescription!.sdp }));
    }
    if (m.type === 'answer') await pc.setRemoteDescription({ type: 'answer', sdp: m.sdp });
  }).catch((e) => w.__log.push('ERR ' + e.message)); };
  w.__ws = ws;
  ws.onopen = () => ws.send(JSON.stringify({ type: 'join', room_id: args.roomId, display_name: 'x', user_id: 'y', token: args.token }));
};

interface Seen {
  tracks: { id: string; stream: string }[];
  video: { bytes: number; frames: number };
}
const seen = (page: Page): Promise<Seen> => page.evaluate(async () => {
  const w = window as any;
  let video = { bytes: 0, frames: 0 };
  (await w.__pc.getStats()).forEach((s: any) => {
    if (s.type === 'inbound-rtp' && s.kind === 'video') video = { bytes: s.bytesReceived, frames: s.framesDecoded };
  });
  return { tracks: w.__tracks, video };
});

async function until<T>(read: () => Promise<T>, ok: (value: T) => boolean, timeoutMs = 40_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (ok(value) || Date.now() > end) return value;
    await new Promise((r) => setTimeout(r, 250));
  }
}

describe('media relay with Chromium', { timeout: 120_000 }, () => {
  it('forwards a simulcast camera that the other side decodes, and a layer choice changes the layer sent', async () => {
    const wsUrl = `${server.url.replace('http', 'ws')}/media-relay`;
    const [sender, receiver] = [await browser.newPage(), await browser.newPage()];
    for (const page of [sender, receiver]) await page.goto(`${server.url}/health`);
    await sender.evaluate(client, { wsUrl, token: await ticket('olivia.owner@acme.test'), roomId: WEEKLY_SYNC, publish: true });
    await receiver.evaluate(client, { wsUrl, token: await ticket('mona.manager@acme.test'), roomId: WEEKLY_SYNC, publish: false });

    const first = await until(() => seen(receiver), (s) => s.video.frames > 10);
    expect(first.video.frames).toBeGreaterThan(10);
    const pid = first.tracks[0].id.split('::')[0];
    expect(first.tracks).toEqual(expect.arrayContaining([{ id: `${pid}::microphone`, stream: pid }, { id: `${pid}::camera`, stream: pid }]));
    const relay = async () => (await call(server, '/__control/relay')).body.rooms[0].participants as any[];
    const camera = async () => (await relay()).flatMap((p) => p.forwarded).find((f: any) => f.name === `${pid}::camera`);
    const published = (await relay()).find((p) => p.participantId === pid).published.find((p: any) => p.source === 'camera');
    expect(published.layers).toEqual(expect.arrayContaining(['f', 'h', 'q']));
    expect(await camera()).toMatchObject({ layer: 'h', sending: 'h' });

    await receiver.evaluate((name) => (window as any).__ws.send(JSON.stringify({ type: 'layer', track_id: name, rid: 'f' })), `${pid}::camera`);
    expect(await until(camera, (f) => f.sending === 'f')).toMatchObject({ layer: 'f', sending: 'f' });
    const after = await until(() => seen(receiver), (s) => s.video.frames > first.video.frames + 20);
    expect(after.video.frames).toBeGreaterThan(first.video.frames + 20);
  });
});
