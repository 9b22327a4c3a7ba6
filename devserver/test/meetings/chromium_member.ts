/** Members of a call on the test media relay as real WebRTC peers: pages of a headless Chromium with a fake camera and microphone. */
import { chromium, type Browser, type Page } from 'playwright-core';
import { signRelayTicket } from '../../src/meetings/join_tokens.ts';
import type { RunningServer } from '../../src/server.ts';

export const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';
/** Four people of the seed who may join the weekly sync. */
export const FOUR_MEMBERS = ['olivia.owner@acme.test', 'adam.admin@acme.test', 'mona.manager@acme.test', 'mike.member@acme.test'];

export const launchChromium = (): Promise<Browser> => chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', '--disable-features=WebRtcHideLocalIpsWithMdns', '--no-sandbox',
    // Chromium otherwise sends fewer simulcast layers for a small picture (one at 320 × 180).
    '--force-fieldtrials=WebRTC-LegacySimulcastLayerLimit/Disabled/'],
});

export const relayTicket = (server: Pick<RunningServer, 'app'>, email: string, meetingId = WEEKLY_SYNC): Promise<string> => {
  const user = server.app.store.users.byEmail(email)!;
  return signRelayTicket(server.app.config.callSecret, { meetingId, userId: user.id, name: email, guest: false });
};

interface MemberArgs {
  wsUrl: string;
  token: string;
  roomId: string;
  /** Capture size of the fake camera; null publishes nothing. */
  camera: { width: number; height: number } | null;
}

/**
 * Runs in the page: the call client's signalling cut down to join, answer offers (placing the
 * tracks into the receive-only slots once), publish. Before the answer, the camera's simulcast
 * layers get the call client's scales (f full size, h half, q a quarter) and keep their resolution
 * under load.
 */
const member = async (args: MemberArgs) => {
  const w = window as any;
  const stream = args.camera ? await navigator.mediaDevices.getUserMedia({ audio: true, video: { ...args.camera, frameRate: 15 } }) : null;
  const pc = new RTCPeerConnection({ bundlePolicy: 'max-bundle' });
  const ws = new WebSocket(args.wsUrl);
  w.__log = []; w.__tracks = []; w.__pc = pc;
  let first = true;
  pc.onicecandidate = (e) => { if (e.candidate) ws.send(JSON.stringify({ type: 'ice', target: 'sfu', candidate: e.candidate.candidate, sdp_mid: e.candidate.sdpMid, sdp_m_line_index: e.candidate.sdpMLineIndex })); };
  pc.ontrack = (e) => w.__tracks.push({ id: e.track.id, stream: e.streams[0]?.id });
  const scales: Record<string, number> = { f: 1, h: 2, q: 4 };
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
          if (track.kind === 'video') {
            const params = t.sender.getParameters();
            for (const e of params.encodings) if (e.rid && scales[e.rid]) e.scaleResolutionDownBy = scales[e.rid];
            (params as any).degradationPreference = 'maintain-resolution';
            await t.sender.setParameters(params);
          }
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

/** Opens a page on the server (for its origin) and joins the relay room as the member the ticket names. */
export async function joinAsMember(browser: Browser, server: { url: string }, token: string, camera: MemberArgs['camera'], roomId = WEEKLY_SYNC): Promise<Page> {
  const page = await browser.newPage();
  await page.goto(`${server.url}/health`);
  await page.evaluate(member, { wsUrl: `${server.url.replace('http', 'ws')}/media-relay`, token, roomId, camera });
  return page;
}

/** What a page receives: its tracks (name and stream) and, per received track name, the inbound figures. */
export interface Seen {
  tracks: { id: string; stream: string }[];
  /** Inbound video by track name: packets received, frames decoded and the width of the last frame. */
  video: Record<string, { packets: number; frames: number; width: number }>;
  /** Inbound audio by track name: packets received. */
  audio: Record<string, { packets: number }>;
}

export const seen = (page: Page): Promise<Seen> => page.evaluate(async () => {
  const w = window as any;
  const video: Record<string, { packets: number; frames: number; width: number }> = {};
  const audio: Record<string, { packets: number }> = {};
  (await w.__pc.getStats()).forEach((s: any) => {
    if (s.type === 'inbound-rtp' && s.kind === 'video') video[s.trackIdentifier] = { packets: s.packetsReceived ?? 0, frames: s.framesDecoded ?? 0, width: s.frameWidth ?? 0 };
    if (s.type === 'inbound-rtp' && s.kind === 'audio') audio[s.trackIdentifier] = { packets: s.packetsReceived ?? 0 };
  });
  return { tracks: w.__tracks, video, audio };
});

/** Sends a signalling message from the page, as its call client would. */
export const sendFrom = (page: Page, message: Record<string, unknown>): Promise<void> =>
  page.evaluate((m) => (window as any).__ws.send(JSON.stringify(m)), message);

/** Reads until the value is good or the time is up (then returns the last value, for the assertion to show). */
export async function until<T>(read: () => Promise<T>, ok: (value: T) => boolean, timeoutMs = 40_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (ok(value) || Date.now() > end) return value;
    await new Promise((r) => setTimeout(r, 250));
  }
}
