// The other side of a call with the app: a member in headless Chromium with
// made-up camera and microphone, speaking the media relay's signalling as the
// web client does (join, answer the relay's offers, fill its receive-only
// slots once, publish), and what the app's side of the call can be measured by
// (the sound the app plays into the harness's null sink).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';
import { ACME, api } from './road_steps.mjs';
import { sleep, typeInto } from './launch_env.mjs';

const authed = (tokens) => ({ authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' });

async function rest(tokens, method, route, body) {
  const res = await fetch(`${api}${route}`, { method, headers: authed(tokens), body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await res.text();
  assert.ok(res.ok, `${method} ${route}: ${res.status} ${text}`);
  return text ? JSON.parse(text) : null;
}

// A video meeting made by `host` with `invitee` (a user id) invited; answers its id.
export async function meetingOf(tokens, title, inviteeIds) {
  const meeting = await rest(tokens, 'POST', '/meetings', { title, inviteeIds });
  return meeting.id;
}

// The user id of Mike Member: the seeded organisation's one member of the plain member role.
export async function plainMemberId(tokens) {
  const list = await rest(tokens, 'GET', `/organisations/${ACME}/members`);
  const found = list.filter((m) => m.role.roleCategory === 'member');
  assert.equal(found.length, 1, 'one plain member in the seed');
  return found[0].userId;
}

// The cut-down call client, run in the Chromium page.
async function relayClient(args) {
  const w = window;
  const stream = await navigator.mediaDevices.getUserMedia({ audio: true, video: { width: 640, height: 360 } });
  if (args.stamped) {
    // The camera becomes a picture of the sending time: the low 24 bits of Date.now() as black and
    // white blocks across the top (most significant first), read back by whoever receives it.
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 360;
    const g = canvas.getContext('2d');
    const draw = () => {
      const now = Date.now();
      g.fillStyle = '#808080';
      g.fillRect(0, 0, 640, 360);
      for (let bit = 0; bit < 24; bit++) {
        g.fillStyle = (now >> (23 - bit)) & 1 ? '#fff' : '#000';
        g.fillRect(bit * 26 + 8, 8, 24, 48);
      }
    };
    setInterval(draw, 1000 / 30);
    draw();
    const [camera] = stream.getVideoTracks();
    stream.removeTrack(camera);
    camera.stop();
    stream.addTrack(canvas.captureStream(30).getVideoTracks()[0]);
  }
  const pc = new RTCPeerConnection({ bundlePolicy: 'max-bundle' });
  const ws = new WebSocket(args.wsUrl);
  w.__call = { pc, ws, log: [], tracks: [], senders: {}, stream };
  let first = true;
  pc.onicecandidate = (e) => {
    if (e.candidate)
      ws.send(JSON.stringify({ type: 'ice', target: 'sfu', candidate: e.candidate.candidate, sdp_mid: e.candidate.sdpMid, sdp_m_line_index: e.candidate.sdpMLineIndex }));
  };
  pc.ontrack = (e) => {
    w.__call.tracks.push({ id: e.track.id, kind: e.track.kind });
    // Chromium decodes received sound (and counts its energy) only while something plays it.
    if (e.track.kind === 'audio') {
      const player = new Audio();
      player.srcObject = new MediaStream([e.track]);
      player.play().catch((error) => w.__call.log.push(`ERR play ${error.message}`));
      w.__call.players = [...(w.__call.players ?? []), player];
    }
  };
  let chain = Promise.resolve();
  ws.onmessage = (ev) => {
    chain = chain
      .then(async () => {
        const m = JSON.parse(ev.data);
        w.__call.log.push(m.type + (m.message ? `:${m.message}` : ''));
        if (m.type === 'offer') {
          await pc.setRemoteDescription({ type: 'offer', sdp: m.sdp });
          if (first) {
            const recv = m.sdp
              .split(/\r?\nm=/)
              .slice(1)
              .filter((s) => /\r?\na=recvonly/.test(s))
              .map((s) => /a=mid:(\S+)/.exec(s)?.[1]);
            for (const track of stream.getTracks()) {
              const t = pc.getTransceivers().find((x) => recv.includes(x.mid) && x.receiver.track.kind === track.kind && !x.sender.track);
              if (!t) continue;
              t.direction = 'sendonly';
              await t.sender.replaceTrack(track);
              w.__call.senders[track.kind] = t.sender;
              ws.send(JSON.stringify({ type: 'publish', track_id: track.id, source: track.kind === 'audio' ? 'microphone' : 'camera' }));
            }
            first = false;
          }
          await pc.setLocalDescription(await pc.createAnswer());
          ws.send(JSON.stringify({ type: 'answer', target: 'sfu', sdp: pc.localDescription.sdp }));
        }
        if (m.type === 'answer') await pc.setRemoteDescription({ type: 'answer', sdp: m.sdp });
        if (m.type === 'ice' && m.candidate) await pc.addIceCandidate({ candidate: m.candidate, sdpMid: m.sdp_mid, sdpMLineIndex: m.sdp_m_line_index });
      })
      .catch((e) => w.__call.log.push(`ERR ${e.message}`));
  };
  ws.onopen = () => ws.send(JSON.stringify({ type: 'join', room_id: args.roomId, display_name: args.name, user_id: args.userId, token: args.token }));
}

// What Chromium receives: the sums over its inbound audio and video.
function received() {
  return window.__call.pc.getStats().then((stats) => {
    const out = { audioEnergy: 0, audioPackets: 0, videoFrames: 0, videoPackets: 0, connection: window.__call.pc.connectionState };
    stats.forEach((s) => {
      if (s.type !== 'inbound-rtp') return;
      if (s.kind === 'audio') {
        out.audioEnergy += s.totalAudioEnergy ?? 0;
        out.audioPackets += s.packetsReceived ?? 0;
      } else {
        out.videoFrames += s.framesDecoded ?? 0;
        out.videoPackets += s.packetsReceived ?? 0;
      }
    });
    return out;
  });
}

export class ChromiumMember {
  static async join({ tokens, meetingId, name, stamped = false }) {
    const browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      // No sound device: what Chromium plays must not reach the null sink, where the app's sound is measured.
      args: ['--no-sandbox', '--disable-audio-output', '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', '--disable-features=WebRtcHideLocalIpsWithMdns', '--autoplay-policy=no-user-gesture-required'],
    });
    const member = new ChromiumMember(browser);
    try {
      member.page = await browser.newPage();
      await member.page.goto(`${api}/health`);
      const { token } = await rest(tokens, 'POST', `/meetings/${encodeURIComponent(meetingId)}/sfu-token`);
      await member.page.evaluate(relayClient, { wsUrl: `${api.replace('http', 'ws')}/media-relay`, token, roomId: meetingId, name, userId: 'chromium', stamped });
    } catch (error) {
      await browser.close();
      throw error;
    }
    return member;
  }

  constructor(browser) {
    this.browser = browser;
    this.page = null;
  }

  received() {
    return this.page.evaluate(received);
  }

  log() {
    return this.page.evaluate(() => window.__call.log);
  }

  // Stops (or resumes) sending its microphone, as a mute does.
  setAudio(on) {
    return this.page.evaluate(async (on) => {
      const c = window.__call;
      await c.senders.audio.replaceTrack(on ? c.stream.getAudioTracks()[0] : null);
    }, on);
  }

  close() {
    return this.browser.close();
  }
}

// Waits until `read()` answers a value `ok` accepts; answers the last value read.
export async function until(read, ok, timeoutMs = 30_000, stepMs = 250) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (ok(value) || Date.now() > end) return value;
    await sleep(stepMs);
  }
}

// How much the value of `read()` grows over `ms`.
export async function growth(read, ms) {
  const before = await read();
  await sleep(ms);
  return (await read()) - before;
}

// The loudness (RMS of float samples) of what the app plays, recorded from the null sink's monitor for `ms`.
export async function playedLoudness(ms) {
  const rec = spawn('parec', ['--device=null.monitor', '--format=float32le', '--rate=48000', '--channels=1', '--latency-msec=20'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const chunks = [];
  rec.stdout.on('data', (c) => chunks.push(c));
  await sleep(ms);
  rec.kill('SIGTERM');
  const bytes = Buffer.concat(chunks);
  const samples = new Float32Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 4));
  let sum = 0;
  for (const s of samples) sum += s * s;
  return samples.length ? Math.sqrt(sum / samples.length) : 0;
}

// The sound server's playback and recording streams of the process `pid`.
export async function soundStreamsOf(pid) {
  const { execFileSync } = await import('node:child_process');
  const out = execFileSync('pactl', ['list', 'sink-inputs'], { encoding: 'utf8' }) + execFileSync('pactl', ['list', 'source-outputs'], { encoding: 'utf8' });
  return out.split(/\n(?=\S)/).filter((block) => new RegExp(`application\\.process\\.id = "${pid}"`).test(block));
}

// Opens the meeting from the search palette, as a member finds it.
export async function openMeeting(app, title) {
  await app.execute(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, bubbles: true }));`);
  await typeInto(app, 'Search messages, channels, files, tasks, members...', title);
  await app.waitFor(
    `const o = [...document.querySelectorAll('[data-testid="search-palette"] [role="option"]')].find((o) => o.textContent.includes(${JSON.stringify(title)}));
     if (o) o.click();
     return !!o;`,
    `"${title}" in the palette`,
  );
  await app.waitFor(`return !!document.querySelector('[data-testid="prejoin"]')`, 'the prejoin screen');
}
