/**
 * Media relay forwarding cost: the relay's processor time per forwarded video stream, with four
 * members each publishing a microphone and a camera (synthetic RTP at camera-like rates). The relay
 * runs in a child process so that the members' own WebRTC work is not counted.
 *
 *   npm run bench:relay -w devserver [-- seconds]
 */
import { fork } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const SECONDS = Number(process.argv[2] ?? 20);
const VIDEO_PPS = 200; // about 1.8 Mbit/s at 1100-byte packets
const AUDIO_PPS = 50;
const MEMBERS = ['owner', 'admin', 'manager', 'member'] as const;
const MEETING = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';

if (process.argv[2] === 'relay-process') {
  const { startServer } = await import('../src/server.ts');
  const { signRelayTicket } = await import('../src/meetings/join_tokens.ts');
  const seedPath = fileURLToPath(new URL('../seed.json', import.meta.url));
  const server = await startServer({ port: 0, seedPath, testControl: true });
  const emails = ['olivia.owner@acme.test', 'adam.admin@acme.test', 'mona.manager@acme.test', 'mike.member@acme.test'];
  const tickets = await Promise.all(emails.map((email) => {
    const user = server.app.store.users.byEmail(email)!;
    return signRelayTicket(server.app.config.callSecret, { meetingId: MEETING, userId: user.id, name: email, guest: false });
  }));
  process.on('message', (m: { ask: string }) => {
    if (m.ask === 'cpu') process.send!({ cpu: process.cpuUsage(), at: performance.now() });
    if (m.ask === 'stop') void server.close().then(() => process.exit(0));
  });
  process.send!({ url: server.url, tickets });
} else {
  const { RtpHeader, RtpPacket } = await import('werift');
  const { RelayClient } = await import('../test/meetings/relay_client.ts');
  const child = fork(fileURLToPath(import.meta.url), ['relay-process'], { execArgv: ['--import', 'tsx'] });
  const ask = <T>(what: string) => new Promise<T>((resolve) => {
    child.once('message', (m) => resolve(m as T));
    child.send({ ask: what });
  });
  const ready = await new Promise<{ url: string; tickets: string[] }>((resolve) => child.once('message', (m) => resolve(m as never)));
  const server = { url: ready.url } as never;
  const clients: Awaited<ReturnType<typeof RelayClient.open>>[] = [];
  for (const ticket of ready.tickets) clients.push(await RelayClient.open(server, ticket, MEETING, { publish: true }));
  // Wait until every member receives every other member's camera.
  const names = () => clients.map((c) => `${c.participantId}::camera`);
  const start = Date.now();
  const timers: NodeJS.Timeout[] = [];
  let seq = 0;
  let sent = 0;
  timers.push(setInterval(() => {
    seq = (seq + 1) & 0xffff;
    sent++;
    for (const c of clients) c.local.video.writeRtp(new RtpPacket(new RtpHeader({ payloadType: 96, sequenceNumber: seq, timestamp: seq * 450, ssrc: 2222 }), Buffer.alloc(1100, 2)));
  }, 1000 / VIDEO_PPS));
  let aseq = 0;
  timers.push(setInterval(() => {
    aseq = (aseq + 1) & 0xffff;
    for (const c of clients) c.local.audio.writeRtp(new RtpPacket(new RtpHeader({ payloadType: 111, sequenceNumber: aseq, timestamp: aseq * 960, ssrc: 1111 }), Buffer.alloc(120, 1)));
  }, 1000 / AUDIO_PPS));
  while (!clients.every((c) => names().every((n) => n === `${c.participantId}::camera` || (c.packets.get(n) ?? 0) > 0))) {
    if (Date.now() - start > 60_000) throw new Error('media did not reach every member within a minute');
    await new Promise((r) => setTimeout(r, 200));
  }
  const received = () => clients.reduce((sum, c) => sum + [...c.packets.entries()].filter(([n]) => n.endsWith('::camera')).reduce((s, [, v]) => s + v, 0), 0);
  const before = await ask<{ cpu: NodeJS.CpuUsage; at: number }>('cpu');
  const packetsBefore = received();
  const sentBefore = sent;
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  const after = await ask<{ cpu: NodeJS.CpuUsage; at: number }>('cpu');
  const packets = received() - packetsBefore;
  const sentPerStream = (sent - sentBefore) / ((after.at - before.at) / 1000);
  for (const t of timers) clearInterval(t);
  const cpuMs = (after.cpu.user - before.cpu.user + after.cpu.system - before.cpu.system) / 1000;
  const wallS = (after.at - before.at) / 1000;
  const streams = MEMBERS.length * (MEMBERS.length - 1);
  console.log(`relay forwarding: ${MEMBERS.length} members, each publishing audio (${AUDIO_PPS} pkt/s) and video (${VIDEO_PPS} pkt/s x 1100 B)`);
  console.log(`  forwarded video streams: ${streams} (plus as many audio streams)`);
  console.log(`  relay CPU: ${(cpuMs / wallS).toFixed(1)} ms per second in all, ${(cpuMs / wallS / streams).toFixed(2)} ms per second per forwarded video stream (its audio included)`);
  console.log(`  video packets: ${sentPerStream.toFixed(0)} per second sent by each member, ${(packets / wallS / streams).toFixed(0)} per second delivered per stream`);
  await Promise.all(clients.map((c) => c.close()));
  child.send({ ask: 'stop' });
}
