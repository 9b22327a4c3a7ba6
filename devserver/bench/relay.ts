/**
 * Media relay forwarding cost: the relay's processor time per forwarded video stream, with four
 * members in headless Chromium, each publishing a microphone and a fake camera in three simulcast
 * layers (640 × 360, 320 × 180 and 160 × 90 at 15 frames per second), every subscriber taking the
 * half-size layer. The relay runs in a child process, so that only its own work is counted.
 *
 *   npm run bench:relay -w devserver [-- seconds]
 */
import { fork } from 'node:child_process';
import { loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';

const SECONDS = Number(process.argv[2] ?? 20);
const MEETING = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';
const CAMERA = { width: 640, height: 360 };

type Cpu = { cpu: NodeJS.CpuUsage; at: number };

if (process.argv[2] === 'relay-process') {
  const { startServer } = await import('../src/server.ts');
  const { relayTicket, FOUR_MEMBERS } = await import('../test/meetings/chromium_member.ts');
  const seedPath = fileURLToPath(new URL('../seed.json', import.meta.url));
  const server = await startServer({ port: 0, seedPath, testControl: true });
  const tickets = await Promise.all(FOUR_MEMBERS.map((email) => relayTicket(server, email, MEETING)));
  process.on('message', (m: { ask: string }) => {
    if (m.ask === 'cpu') process.send!({ cpu: process.cpuUsage(), at: performance.now() });
    if (m.ask === 'stop') void server.close().then(() => process.exit(0));
  });
  process.send!({ url: server.url, tickets });
} else {
  const { joinAsMember, launchChromium, seen } = await import('../test/meetings/chromium_member.ts');
  const child = fork(fileURLToPath(import.meta.url), ['relay-process'], { execArgv: ['--import', 'tsx'] });
  const ask = <T>(what: string) => new Promise<T>((resolve) => {
    child.once('message', (m) => resolve(m as T));
    child.send({ ask: what });
  });
  const ready = await new Promise<{ url: string; tickets: string[] }>((resolve) => child.once('message', (m) => resolve(m as never)));
  const browser = await launchChromium();
  const members: Awaited<ReturnType<typeof joinAsMember>>[] = [];
  for (const ticket of ready.tickets) members.push(await joinAsMember(browser, { url: ready.url }, ticket, CAMERA, MEETING));

  type Room = { participants: { published: { source: string; packets: number }[]; forwarded: { name: string }[] }[] };
  const relayState = async () => ((await (await fetch(`${ready.url}/__control/relay`)).json()) as { rooms: Room[] }).rooms[0];
  const cameraPacketsIn = async () => (await relayState()).participants.flatMap((p) => p.published).filter((p) => p.source === 'camera').reduce((sum, p) => sum + p.packets, 0);
  const views = () => Promise.all(members.map(seen));
  const videoOut = async () => (await views()).flatMap((v) => Object.values(v.video)).reduce((sum, v) => sum + v.packets, 0);

  // Every member decodes the three others' cameras before the clock starts.
  const start = Date.now();
  while (!(await views()).every((v) => Object.values(v.video).filter((t) => t.frames > 10).length >= members.length - 1)) {
    if (Date.now() - start > 120_000) throw new Error('the cameras did not reach every member within two minutes');
    await new Promise((r) => setTimeout(r, 500));
  }
  const before = await ask<Cpu>('cpu');
  const [inBefore, outBefore] = [await cameraPacketsIn(), await videoOut()];
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  const after = await ask<Cpu>('cpu');
  const [inAfter, outAfter] = [await cameraPacketsIn(), await videoOut()];
  const load = loadavg();

  const wallS = (after.at - before.at) / 1000;
  const cpuMs = (after.cpu.user - before.cpu.user + after.cpu.system - before.cpu.system) / 1000;
  const streams = members.length * (members.length - 1);
  console.log(`relay forwarding: ${members.length} members, each publishing a microphone and a camera in 3 simulcast layers (${CAMERA.width} x ${CAMERA.height} at 15 fps and its half and quarter)`);
  console.log(`  forwarded video streams: ${streams} (each with its microphone), half-size layer`);
  console.log(`  relay CPU: ${(cpuMs / wallS).toFixed(1)} ms per second in all, ${(cpuMs / wallS / streams).toFixed(2)} ms per second per forwarded video stream (its share of receiving the layers and the audio included)`);
  console.log(`  video packets: ${((inAfter - inBefore) / wallS).toFixed(0)} per second received by the relay (all layers), ${((outAfter - outBefore) / wallS / streams).toFixed(0)} per second delivered per stream`);
  console.log(`  load average at the end: ${load.map((l) => l.toFixed(1)).join(', ')}`);
  await browser.close();
  child.send({ ask: 'stop' });
}
