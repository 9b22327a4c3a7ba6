// Calls between members in the built app, each in a browser of their own with Chromium's made-up
// camera and microphone: a video call from a direct message, rung and answered; a second call that
// puts the first on hold; resuming it; and ending the held one while the other keeps its media.
import { expect, test } from '@playwright/test';
import { members, resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { answerRing, apiPost, apiSignIn, FAKE_MEDIA_LAUNCH, liveLocalTracks, openConversation, seesRemoteVideoMoving, shownCallRoom, userIdOf } from './call_steps';
import { snapshot } from './shots';

test.use({ launchOptions: FAKE_MEDIA_LAUNCH });
test.setTimeout(240_000);
test.beforeEach(resetServer);

test('a call from a direct message rings, is answered, is held for a second call, resumed, and keeps its media when the other ends', async ({ browser }) => {
  // Olivia and Mona get a direct conversation of their own, so that Olivia can call Mona from it.
  const olivia = await apiSignIn('owner');
  await apiPost(olivia, '/channels/direct', { memberIds: [await userIdOf(olivia, members.manager.email)] });

  const [mona, mike, owner] = await Promise.all([signInInNewPage(browser, 'manager'), signInInNewPage(browser, 'member'), signInInNewPage(browser, 'owner')]);

  // Mona calls Mike with video: her screen shows the outgoing call, his rings.
  await openConversation(mona, 'Mike Member');
  await mona.getByRole('button', { name: 'Start video call' }).click();
  const outgoing = mona.getByTestId('outgoing-call');
  await expect(outgoing).toBeVisible();
  await expect(outgoing).toContainText('Calling Mike Member…');
  await expect(mike.getByTestId('incoming-call')).toBeVisible();
  await snapshot(mike, 'call-incoming.png');
  await answerRing(mike, 'Mona Manager');
  await expect(outgoing).toBeHidden();
  await expect(shownCallRoom(mike)).toBeVisible({ timeout: 30_000 });
  await expect(shownCallRoom(mona)).toBeVisible({ timeout: 30_000 });
  await seesRemoteVideoMoving(mona);
  await seesRemoteVideoMoving(mike);

  // Olivia rings Mona for a voice call; answering it puts the video call on hold.
  await openConversation(owner, 'Mona Manager');
  await owner.getByRole('button', { name: 'Start voice call' }).click();
  await answerRing(mona, 'Olivia Owner');
  const heldVideo = mona.getByTestId('held-call').filter({ hasText: 'on hold' });
  await expect(heldVideo).toHaveCount(1);
  await expect(heldVideo).toContainText('Mike Member video call on hold');
  await expect(shownCallRoom(mona)).toBeVisible({ timeout: 30_000 });
  await expect(shownCallRoom(owner)).toBeVisible({ timeout: 30_000 });
  await expect(shownCallRoom(owner).getByText("You're the only one here")).toBeHidden({ timeout: 30_000 });
  await snapshot(mona, 'call-held-chip.png');
  // The chip stands above the live call, not over its title.
  const chip = (await heldVideo.boundingBox())!;
  const title = (await shownCallRoom(mona).locator('header p').first().boundingBox())!;
  expect(chip.y + chip.height).toBeLessThanOrEqual(title.y);
  // Mike, held, no longer receives Mona's microphone.
  await expect(shownCallRoom(mike).getByLabel('Microphone off')).toBeVisible({ timeout: 30_000 });

  // Resume swaps the two: the voice call is held now, the video call comes back live.
  await heldVideo.getByRole('button', { name: 'Resume' }).click();
  const heldVoice = mona.getByTestId('held-call');
  await expect(heldVoice).toHaveCount(1);
  await expect(heldVoice).toContainText('Mona Manager voice call on hold');
  await expect(shownCallRoom(mike).getByLabel('Microphone on')).toBeVisible({ timeout: 30_000 });
  await seesRemoteVideoMoving(mike);

  // Ending the held voice call leaves it for Olivia too; the video call keeps Mona's camera and microphone.
  await heldVoice.getByRole('button', { name: 'End' }).click();
  await expect(mona.getByTestId('held-call')).toHaveCount(0);
  await expect(owner.getByText('The call has ended.')).toBeVisible({ timeout: 30_000 });
  await expect(shownCallRoom(owner)).toBeHidden();
  expect(await liveLocalTracks(mona)).toEqual(['audio', 'video']);
  await seesRemoteVideoMoving(mike);
  await seesRemoteVideoMoving(mona);
  await expect(shownCallRoom(mike).getByLabel('Microphone on')).toBeVisible();
});
