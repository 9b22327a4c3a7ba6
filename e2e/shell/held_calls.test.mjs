// Two calls in the app sharing the native camera and microphone: Mike answers Mona's call, then
// Adam's, which puts Mona's on hold (the held-call chip shows and Mona stops hearing Mike); Mike
// ends the held call, and Adam's call keeps the app's camera and microphone: the native camera
// keeps delivering frames to the page, the call's own tracks stay live and on, and Adam's Chromium
// keeps receiving both. The callers ring over their realtime connections and are in the call
// through the cut-down relay client in headless Chromium (ChromiumMember).
// On a failure the message carries the call overlay's text, the relay client's trail (its
// `sfu_debug` rows: join, media-ready, ticket, ws-created...), the relay's rooms and what the web
// view answers for a microphone, a camera and an audio context of its own.
// Run it on its own under the harness (its development server takes a free port):
//   source scripts/harness.sh; harness_start; node --test e2e/shell/held_calls.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, it } from 'node:test';
import { ChromiumMember, growth, meetingOf, plainMemberId, until } from './call_steps.mjs';
import { freshEnv } from './launch_env.mjs';
import { forgetSession, members, screenshot, serverForSuite, signInDirect, signInThroughCard } from './road_steps.mjs';
import { callState, clickIn, countCameraFrames, feedMicrophone, LIVE_SELF_TRACKS, playReceivedSound, ringerOf } from './ring_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'held_calls';

// Rings Mike until his ringing screen shows the caller's name (a ring that comes while the app's
// realtime connection is still being set up after the sign-in is lost, as in any client), then answers.
async function ringAndAnswer(app, caller, call) {
  const ringer = await ringerOf(caller.tokens);
  const ringing = `const ring = document.querySelector('[data-testid="incoming-call"]');
    return !!ring && ring.textContent.includes(${JSON.stringify(caller.name)});`;
  try {
    for (let attempt = 0; ; attempt++) {
      await ringer.ring({ meetingId: call.meetingId, userIds: [call.mikeId], kind: 'video', title: call.title, callerName: caller.name });
      const shown = await until(() => app.execute(ringing), (on) => on, 3000);
      if (shown) break;
      assert.ok(attempt < 4, `no ringing screen for ${caller.name}'s call`);
    }
    await clickIn(app, '[aria-label="Answer call"]', 'the "Answer call" button');
    await app.waitFor(`return !document.querySelector('[data-testid="incoming-call"]')`, 'the ringing screen to close');
  } finally {
    ringer.close();
  }
}

// What a member in Chromium has received of the app so far, once it grows past `least`.
const receiving = (member, least) => until(() => member.received(), (r) => r.videoFrames > least.videoFrames && r.audioEnergy > least.audioEnergy, 15_000);

describe('held calls in the shell', () => {
  const suite = serverForSuite();

  it('keeps the native camera and microphone for one call when Mike ends the other, held one', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const [monaTokens, adamTokens] = [await signInDirect(server.direct, members.mona), await signInDirect(server.direct, members.adam)];
    const mikeId = await plainMemberId(monaTokens);
    const first = { meetingId: await meetingOf(monaTokens, 'Talk with Mona', [mikeId]), mikeId, title: 'Talk with Mona' };
    const second = { meetingId: await meetingOf(adamTokens, 'Talk with Adam', [mikeId]), mikeId, title: 'Talk with Adam' };

    const stopFeeding = feedMicrophone();
    const env = { ...freshEnv(), ZENTROVA_ONE_CAMERA: 'synthetic' };
    const output = fs.openSync(`${env.XDG_CONFIG_HOME}.out.log`, 'a');
    // Each caller is in their call before ringing, as the client's caller joins at once.
    const joining = [
      ChromiumMember.join({ tokens: monaTokens, meetingId: first.meetingId, name: 'Mona Manager' }),
      ChromiumMember.join({ tokens: adamTokens, meetingId: second.meetingId, name: 'Adam Admin' }),
    ];
    joining.forEach((j) => j.catch(() => undefined));
    let app = null;
    try {
      app = await launchApp({ env, output });
      await app.ready();
      await signInThroughCard(app, members.mike);
      const [mona, adam] = await Promise.all(joining);
      await Promise.all([playReceivedSound(mona), playReceivedSound(adam)]);

      // Mona's call: answered, the app's camera and microphone reach her.
      await ringAndAnswer(app, { tokens: monaTokens, name: 'Mona Manager' }, first);
      const monaGot = await receiving(mona, { videoFrames: 20, audioEnergy: 0.01 });
      assert.ok(monaGot.videoFrames > 20 && monaGot.audioEnergy > 0.01, `Mona receives too little of the app: ${JSON.stringify(monaGot)}; ${await callState(app, server)}`);
      const frames = await countCameraFrames(app);

      // Adam's call comes in and is answered: Mona's is held, and she stops hearing Mike.
      await ringAndAnswer(app, { tokens: adamTokens, name: 'Adam Admin' }, second);
      await app.waitFor(
        `return [...document.querySelectorAll('[data-testid="held-call"]')].map((c) => c.textContent).join('|').includes('Talk with Mona on hold')`,
        'the held-call chip of Mona\'s call',
      );
      const adamGot = await receiving(adam, { videoFrames: 20, audioEnergy: 0.01 });
      assert.ok(adamGot.videoFrames > 20 && adamGot.audioEnergy > 0.01, `Adam receives too little of the app: ${JSON.stringify(adamGot)}; ${await callState(app, server)}`);
      const monaEnergy = async () => (await mona.received()).audioEnergy;
      assert.ok((await growth(monaEnergy, 1500)) < 0.0005, 'Mona still hears Mike while her call is held');
      await screenshot(app, shots, '01-one-held');

      // Mike ends the held call; Adam's keeps the native camera and microphone.
      await clickIn(app, '[data-testid="held-call"] button:last-of-type', 'the held call\'s "End"');
      await app.waitFor(`return !document.querySelector('[data-testid="held-call"]')`, 'the held call to go');
      const before = await adam.received();
      const after = await until(() => adam.received(), (r) => r.videoFrames > before.videoFrames + 20 && r.audioEnergy > before.audioEnergy + 0.005, 10_000);
      assert.ok(after.videoFrames > before.videoFrames + 20, `Adam no longer receives the app's camera (${before.videoFrames} → ${after.videoFrames} frames)`);
      assert.ok(after.audioEnergy > before.audioEnergy + 0.005, `Adam no longer hears the app's microphone (${before.audioEnergy} → ${after.audioEnergy})`);
      // Measured well after the end (a source stops 300 ms after its last user leaves).
      const drawn = await growth(frames, 1500);
      assert.ok(drawn > 5, `the native camera stopped delivering frames (${drawn} in 1.5 s)`);
      assert.deepEqual(await app.execute(LIVE_SELF_TRACKS), ['audio', 'video'], `the call's own tracks: ${await callState(app, server)}`);
      await screenshot(app, shots, '02-other-ended');
    } finally {
      stopFeeding();
      for (const j of joining) await (await j.catch(() => null))?.close().catch(() => {});
      if (app) {
        await forgetSession(app).catch(() => {});
        await app.close();
      }
      fs.closeSync(output);
    }
  });
});
