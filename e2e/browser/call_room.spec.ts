// The call room between real browsers through the development server's media relay and its
// speech-to-text stand-in: what members do to each other in a call, and a room of four.
import { expect, test, type Page } from '@playwright/test';
import { control, members, resetServer } from './server';
import { meetingOf, openAs, seesRemoteVideos, signInMember, SPEAKING_MEDIA_LAUNCH, transcriptOf } from './call_room_steps';

test.use({ launchOptions: SPEAKING_MEDIA_LAUNCH });
test.beforeEach(resetServer);

const controls = (page: Page) => page.getByTestId('call-controls');

test('two members: prejoin with the page camera, chat, reactions, hands, muting, a refused unmute, transcript lines and a recording played back', async ({ browser }) => {
  test.setTimeout(240_000);
  const [olivia, mike] = await Promise.all([signInMember(members.owner), signInMember(members.member)]);
  const meetingId = await meetingOf(olivia, 'Design review', [mike]);
  await control('speech-to-text', { script: ['welcome to the design review'] });

  // Mike comes through the prejoin screen: in a plain browser it checks the page's own camera.
  const host = await openAs(browser, olivia, { view: 'live', meeting: meetingId });
  const guest = await openAs(browser, mike, { view: 'live', meeting: meetingId, prejoin: '1' });
  await expect(guest.getByText('Camera is on')).toBeVisible({ timeout: 20_000 });
  await expect(guest.getByText(/Desktop shell is not available/)).toHaveCount(0);
  await expect(guest.getByRole('button', { name: 'Camera', exact: true })).toContainText(/fake/i);
  await guest.getByRole('button', { name: 'Join Now' }).click();
  await Promise.all([seesRemoteVideos(host, 1), seesRemoteVideos(guest, 1)]);

  // Chat both ways.
  await guest.getByPlaceholder('Type Something...').fill('Hello from Mike');
  await guest.getByRole('button', { name: 'Send message' }).click();
  await expect(host.getByTestId('meeting-message').filter({ hasText: 'Hello from Mike' })).toBeVisible();

  // A reaction floats for the other member, with the sender's name.
  await controls(host).getByRole('button', { name: 'React' }).click();
  await controls(host).getByRole('menuitem', { name: '🎉' }).click();
  await expect(guest.getByTestId('floating-reaction').filter({ hasText: '🎉' })).toContainText(olivia.name);

  // A raised hand shows on the host's side, and goes when lowered.
  await controls(guest).getByRole('button', { name: 'Raise hand' }).click();
  await expect(host.getByLabel('Raised hand').first()).toBeVisible();
  await controls(guest).getByRole('button', { name: 'Lower hand' }).click();
  await expect(host.getByLabel('Raised hand')).toHaveCount(0);

  // The host mutes Mike: his microphone goes off at once.
  await host.getByRole('button', { name: `Mute ${mike.name}`, exact: true }).click();
  await expect(controls(guest).getByRole('button', { name: 'Unmute' })).toBeVisible();
  await expect(guest.getByText('The host muted your microphone')).toBeVisible();
  // Asked to unmute, Mike declines: he stays muted, and the host still sees him muted.
  await host.getByRole('button', { name: `Unmute ${mike.name}`, exact: true }).click();
  const ask = guest.getByRole('alertdialog', { name: 'The host asks you to unmute your microphone' });
  await ask.getByRole('button', { name: 'Not now' }).click();
  await expect(ask).toHaveCount(0);
  await expect(controls(guest).getByRole('button', { name: 'Unmute' })).toBeVisible();
  await expect(host.getByRole('button', { name: `Unmute ${mike.name}`, exact: true })).toBeVisible();

  // The stand-in heard Olivia's (made-up) voice: her lines reach the meeting's transcript under her name.
  await expect
    .poll(async () => (await transcriptOf(olivia, meetingId)).filter((l) => l.speaker === olivia.name).map((l) => l.text), { timeout: 20_000 })
    .toContain('welcome to the design review');

  // The host records a few seconds; the file is uploaded and plays back.
  await controls(host).getByRole('button', { name: 'Start recording' }).click();
  await expect(controls(host).getByRole('button', { name: 'Stop recording' })).toBeVisible();
  await host.waitForTimeout(2500);
  await controls(host).getByRole('button', { name: 'Stop recording' }).click();
  await expect(host.getByText('Meeting recording saved')).toBeVisible({ timeout: 20_000 });
  const player = await openAs(browser, olivia, { view: 'recordings' });
  await player.getByRole('button', { name: 'Play' }).first().click();
  await player.waitForFunction(() => {
    const video = document.querySelector('[data-testid="recording-video"]') as HTMLVideoElement | null;
    // The uploaded file is a video the browser streams from the file store (its length and picture size known).
    return !!video && video.src.includes('/storage/files/') && video.readyState >= 1;
  }, undefined, { timeout: 20_000 });
});

test('four members in one room each see a tile for everyone', async ({ browser }) => {
  test.setTimeout(300_000);
  const people = await Promise.all([members.owner, members.admin, members.manager, members.member].map(signInMember));
  const meetingId = await meetingOf(people[0]!, 'All hands', people.slice(1));
  // The host sends a picture; the three others come in through the prejoin screen with the camera
  // off, which keeps four browsers' video work within a small CI machine.
  const pages = [await openAs(browser, people[0]!, { view: 'live', meeting: meetingId })];
  for (const who of people.slice(1)) {
    const page = await openAs(browser, who, { view: 'live', meeting: meetingId, prejoin: '1' });
    await page.getByRole('button', { name: 'Camera On' }).click();
    await page.getByRole('button', { name: 'Join Now' }).click();
    pages.push(page);
  }
  try {
    await Promise.all(pages.map((page) => expect(page.locator('[data-testid^="tile-"]')).toHaveCount(4, { timeout: 60_000 })));
    for (const page of pages) {
      for (const who of people) await expect(page.locator('[data-testid^="tile-"]').filter({ hasText: who.name })).toHaveCount(1);
    }
    // The host's picture reaches the others.
    await seesRemoteVideos(pages[3]!, 1);
  } catch (error) {
    await Promise.all(pages.map((page, i) => page.screenshot({ path: test.info().outputPath(`member-${i}.png`) })));
    throw error;
  }
});
