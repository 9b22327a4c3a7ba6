/**
 * The shell's native peer connection (webrtcbin, driven through build/tests/zo_rtc_peer) as a
 * member of a call on the test media relay: beside a werift member, the native member's tone and
 * bars reach the other member through the relay, and the other member's tracks reach it; between
 * two native members, the tone and bars arrive decoded.
 */
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { RtpHeader, RtpPacket } from 'werift';
import WebSocket from 'ws';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';
import { RelayClient } from './relay_client.ts';

const PEER = process.env.ZO_RTC_PEER ?? resolve(import.meta.dirname, '../../../build/tests/zo_rtc_peer');
const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';

/** A native member: the relay's signalling on one side, the native peer's JSON lines on the other. */
class NativeMember {
  readonly events: any[] = [];
  readonly messages: any[] = [];
  private constructor(private readonly proc: ChildProcessWithoutNullStreams, private readonly socket: WebSocket) {}

  static async join(server: RunningServer, token: string): Promise<NativeMember> {
    const proc = spawn(PEER, [], { stdio: ['pipe', 'pipe', 'pipe'] });
    const socket = new WebSocket(`${server.url.replace('http', 'ws')}/media-relay`);
    await new Promise((ok, fail) => {
      socket.once('open', ok);
      socket.once('error', fail);
    });
    const member = new NativeMember(proc, socket);
    createInterface({ input: proc.stdout }).on('line', (line) => member.onEvent(JSON.parse(line)));
    socket.on('message', (raw) => member.onMessage(JSON.parse(raw.toString())));
    socket.send(JSON.stringify({ type: 'join', room_id: WEEKLY_SYNC, display_name: 'Native', user_id: 'x', token }));
    return member;
  }

  get participantId(): string | undefined {
    return this.messages.find((m) => m.type === 'connected')?.participant_id;
  }

  private onMessage(m: any): void {
    this.messages.push(m);
    if (m.type === 'offer' || m.type === 'answer') this.peer({ op: 'remote', type: m.type, sdp: m.sdp });
  }

  private onEvent(e: any): void {
    this.events.push(e);
    const send = (m: Record<string, unknown>) => this.socket.readyState === WebSocket.OPEN && this.socket.send(JSON.stringify(m));
    if (e.event === 'published') send({ type: 'publish', track_id: `native-${e.kind}`, source: e.kind === 'audio' ? 'microphone' : 'camera' });
    if (e.event === 'answer') send({ type: 'answer', target: 'sfu', sdp: e.sdp });
    if (e.event === 'icecandidate' && typeof e.candidate === 'string') send({ type: 'ice', candidate: e.candidate, sdp_mid: e.sdpMid ?? undefined, sdp_m_line_index: e.sdpMLineIndex });
  }

  private peer(op: Record<string, unknown>): void {
    this.proc.stdin.write(`${JSON.stringify(op)}\n`);
  }

  async close(): Promise<void> {
    this.socket.close();
    const exited = new Promise((ok) => this.proc.once('exit', ok));
    this.peer({ op: 'close' });
    this.proc.stdin.end();
    await exited;
  }
}

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer({ callLeaveGraceMs: 200 });
});
afterAll(() => server.close());

async function ticketOf(person: Person): Promise<string> {
  const session = await sessionFor(server, person);
  const { status, body } = await call(server, `/meetings/${WEEKLY_SYNC}/sfu-token`, { method: 'POST', token: session.accessToken, org: ACME });
  expect(status).toBe(200);
  return body.token;
}

const until = async (check: () => boolean, what: () => string, timeoutMs = 30_000) => {
  const end = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > end) throw new Error(`condition not met in time: ${what()}`);
    await new Promise((r) => setTimeout(r, 50));
  }
};

describe('a native member on the media relay', { timeout: 60_000 }, () => {
  it('sends its audio and video through the relay and receives the other member\'s tracks', async () => {
    expect(existsSync(PEER), `${PEER} is built with the shell (cmake --build build --target zo_rtc_peer)`).toBe(true);
    const native = await NativeMember.join(server, await ticketOf('owner'));
    const mona = await RelayClient.open(server, await ticketOf('manager'), WEEKLY_SYNC, { publish: true });
    try {
      await until(() => !!native.participantId && !!mona.participantId, () => JSON.stringify(native.messages));
      mona.startMedia();
      const id = native.participantId!;
      await until(
        () => (mona.packets.get(`${id}::microphone`) ?? 0) > 5 && (mona.packets.get(`${id}::camera`) ?? 0) > 5,
        () => JSON.stringify({ packets: [...mona.packets], native: native.events.filter((e) => e.event !== 'icecandidate').slice(-12) }),
      );
      expect(native.events.filter((e) => e.event === 'error')).toEqual([]);
      await until(
        () => ['audio', 'video'].every((kind) => native.events.some((e) => e.event === 'track' && e.kind === kind)),
        () => JSON.stringify(native.events.filter((e) => e.event === 'track' || e.event === 'statechange').slice(-6)),
      );
      expect(native.events.filter((e) => e.event === 'track').map((e) => e.streamIds[0])).toContain(mona.participantId);
    } finally {
      await mona.close();
      await native.close();
    }
  });

  it('carries one native member\'s audio and video to another, decoded', async () => {
    const sender = await NativeMember.join(server, await ticketOf('owner'));
    const receiver = await NativeMember.join(server, await ticketOf('manager'));
    try {
      await until(() => !!sender.participantId && !!receiver.participantId, () => JSON.stringify(receiver.messages));
      const seen = () => JSON.stringify(receiver.events.filter((e) => !['icecandidate', 'frame', 'audiolevel'].includes(e.event)).slice(-8));
      await until(() => receiver.events.some((e) => e.event === 'frame' && e.width === 640 && e.height === 360), seen);
      await until(() => receiver.events.some((e) => e.event === 'audiolevel' && e.audioLevel > 0.01), seen);
      expect(receiver.events.filter((e) => e.event === 'track').map((e) => e.streamIds[0])).toContain(sender.participantId);
      expect([...sender.events, ...receiver.events].filter((e) => e.event === 'error' || e.event === 'mediaerror')).toEqual([]);
    } finally {
      await receiver.close();
      await sender.close();
    }
  });

  it('gets pictures again after the relay\'s consent to send ran out', async () => {
    const sender = await NativeMember.join(server, await ticketOf('owner'));
    const receiver = await NativeMember.join(server, await ticketOf('manager'));
    const frames = () => receiver.events.filter((e) => e.event === 'frame').length;
    try {
      await until(() => !!sender.participantId && !!receiver.participantId, () => JSON.stringify(receiver.messages));
      const seen = () => JSON.stringify(receiver.events.filter((e) => !['icecandidate', 'frame', 'audiolevel'].includes(e.event)).slice(-8));
      await until(() => frames() > 10, seen);
      const expired = await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'expire', email: 'mona.manager@acme.test' } });
      expect(expired.body).toEqual({ count: 1 });
      const renewed = async () => ((await call(server, '/__control/relay')).body.rooms[0].participants as any[]).find((p) => p.participantId === receiver.participantId);
      expect(await renewed()).toMatchObject({ consentRenewals: 1 });
      const before = frames();
      await until(() => frames() > before + 20, seen);
      expect([...sender.events, ...receiver.events].filter((e) => e.event === 'error' || e.event === 'mediaerror')).toEqual([]);
    } finally {
      await receiver.close();
      await sender.close();
    }
  });

  it('asks the sender for a picture, through the relay, while it waits for a key frame', async () => {
    const native = await NativeMember.join(server, await ticketOf('owner'));
    const mona = await RelayClient.open(server, await ticketOf('manager'), WEEKLY_SYNC, { publish: true });
    let requests = 0;
    let timer: NodeJS.Timeout | undefined;
    try {
      await until(() => !!native.participantId && !!mona.participantId && mona.published.has('camera'), () => JSON.stringify(mona.messages.map((m) => m.type)));
      const sender = mona.pc.getTransceivers().find((t) => t.sender.track === mona.local.video)!.sender;
      sender.onPictureLossIndication.subscribe(() => requests++);
      // Mona's camera sends only inter frames, as a browser does between the key frames it is asked for.
      let seq = 0;
      timer = setInterval(() => mona.local.video.writeRtp(new RtpPacket(
        new RtpHeader({ payloadType: 96, sequenceNumber: ++seq & 0xffff, timestamp: seq * 3000, ssrc: 2222, marker: true }),
        interFrame(seq),
      )), 33);
      await until(() => native.events.some((e) => e.event === 'track' && e.kind === 'video'), () => JSON.stringify(native.events.filter((e) => e.event === 'track')));
      // The relay asks once when the forward starts; the native member keeps asking while no key frame comes.
      await until(() => requests >= 4, () => `${requests} picture requests reached Mona`, 15_000);
    } finally {
      clearInterval(timer);
      await mona.close();
      await native.close();
    }
  });
});

/** One whole VP8 inter frame in one packet: the descriptor (with a 15-bit picture id), then a frame tag whose type bit says "inter". */
function interFrame(picture: number): Buffer {
  const payload = Buffer.alloc(40, 0);
  payload[0] = 0x90; // extended, start of partition 0
  payload[1] = 0x80; // picture id present
  payload.writeUInt16BE(0x8000 | (picture & 0x7fff), 2);
  payload[4] = 0x01; // inter frame
  return payload;
}
