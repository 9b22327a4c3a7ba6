// Who reaches a call, tried in the built app as people would: a member who was not asked in finds
// no trace of two colleagues' call and cannot end it; a guest who joined by link obeys the host's
// mute, outlives their relay ticket (the server's clock is moved past its two hours and the guest's
// connection dropped) and stays, and the guest and the host each open the file the other shared.
import { expect, test, type Page } from '@playwright/test';
import { API_URL, control, members, resetServer } from './server';
import { FAKE_MEDIA_LAUNCH, authHeaders, openAs, signInMember } from './call_room_steps';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';


test.use({ launchOptions: FAKE_MEDIA_LAUNCH });
test.setTimeout(300_000);
test.beforeEach(resetServer);

const api = (who: { accessToken: string }) => ({
  get: (path: string) => fetch(`${API_URL}${path}`, { headers: authHeaders(who) }),
  post: (path: string, body: unknown = {}) =>
    fetch(`${API_URL}${path}`, { method: 'POST', headers: { ...authHeaders(who), 'content-type': 'application/json' }, body: JSON.stringify(body) }),
});

test('a member who was not asked in finds no trace of two colleagues\' call and cannot end it', async ({ browser }) => {
  const mona = await signInMember(members.manager);
  const adam = await signInMember(members.admin);
  const mike = await signInMember(members.member);
  const call = await (await api(mona).post('/meetings', { title: 'Salary review with Adam', inviteeIds: [adam.id], call: true })).json();
  expect((await api(mona).post(`/meetings/${call.id}/join`)).status).toBe(204);
  expect((await api(adam).post(`/meetings/${call.id}/join`)).status).toBe(204);

  // Mike signs in (a second code within the same 30 s) and looks where meetings show.
  const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
  await signInAs(page, 'member', 1);
  await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Meetings' }).click();
  await expect(page.getByTestId('meetings-page').getByRole('heading', { name: 'Meetings', level: 1 })).toBeVisible();
  await expect(page.getByText('Salary review with Adam')).toHaveCount(0);
  await snapshot(page, 'call-rights-uninvited-meetings.png');
  await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Home' }).click();
  await expect(page.getByText('Salary review with Adam')).toHaveCount(0);

  // What his client would ask finds nothing either, and neither leaving nor ending touches the call.
  const asMike = api(mike);
  expect(((await (await asMike.get('/meetings')).json()) as { id: string }[]).map((m) => m.id)).not.toContain(call.id);
  for (const path of ['join', 'sfu-token', 'leave', 'end']) expect((await asMike.post(`/meetings/${call.id}/${path}`)).status).toBe(404);
  for (const path of ['', '/transcript', '/messages']) expect((await asMike.get(`/meetings/${call.id}${path}`)).status).toBe(404);
  const still = await (await api(mona).get(`/meetings/${call.id}`)).json();
  expect(still.status).toBe('started');
  expect(still.participants.filter((p: { leftAt: string | null }) => !p.leftAt)).toHaveLength(2);
});

/** The relay's rooms as the test control reports them: who is in the meeting's room now. */
async function inRelayRoom(meetingId: string): Promise<string[]> {
  const { rooms } = (await control('relay', undefined, 'GET')) as { rooms: { meetingId: string; participants: { userId: string }[] }[] };
  return rooms.find((r) => r.meetingId === meetingId)?.participants.map((p) => p.userId) ?? [];
}

async function guestJoins(page: Page, token: string) {
  await page.goto(`/join/${token}`);
  await expect(page.getByTestId('guest-prejoin')).toBeVisible({ timeout: 30_000 });
  await page.getByLabel('Your name').fill('Gil Guest');
  await page.getByRole('button', { name: 'Join Now' }).click();
  await expect(page.getByRole('button', { name: 'Leave' })).toBeVisible({ timeout: 30_000 });
}

test('a guest obeys the host\'s mute, outlives the relay ticket, and the guest and the host open each other\'s files', async ({ browser }) => {
  const olivia = await signInMember(members.owner);
  const meeting = await (await api(olivia).post('/meetings', { title: 'Supplier call', inviteeIds: [], call: false })).json();
  const link = await (await api(olivia).post(`/meetings/${meeting.id}/share-link`)).json();
  const token = new URL(link.url).pathname.split('/join/')[1]!;

  const host = await openAs(browser, olivia, { view: 'live', meeting: meeting.id });
  await expect(host.getByTestId('call-room')).toBeVisible({ timeout: 30_000 });
  const guest = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
  await guestJoins(guest, token);
  const guestId = ((await (await api(olivia).get(`/meetings/${meeting.id}`)).json()).participants as { userId: string }[]).find((p) => p.userId.startsWith('guest.'))!.userId;
  await expect.poll(() => inRelayRoom(meeting.id), { timeout: 30_000 }).toContain(guestId);

  // Once the guest's sound reaches the host, the host mutes the guest from the participant list and
  // the guest's microphone goes off. (Until then the list shows the guest muted, offering "Unmute".)
  await host.getByRole('button', { name: 'Mute Gil Guest', exact: true }).click();
  await expect(guest.getByText('The host muted your microphone')).toBeVisible();

  // Two hours and a minute later the guest's ticket has expired; the guest's connection drops,
  // and the guest comes back with a renewed ticket instead of being told the meeting ended.
  await control('meetings/link-clock', { advanceMs: 2 * 3_600_000 + 60_000 });
  expect(await control(`meetings/${meeting.id}/relay`, { action: 'drop', userId: guestId })).toEqual({ count: 1 });
  await expect.poll(() => inRelayRoom(meeting.id), { timeout: 30_000 }).not.toContain(guestId);
  await expect.poll(() => inRelayRoom(meeting.id), { timeout: 30_000 }).toContain(guestId);
  await expect(guest.getByText('The meeting has ended.')).toHaveCount(0);
  await expect(guest.getByRole('button', { name: 'Leave' })).toBeVisible();

  // The guest shares a file (with the renewed ticket); the host opens it.
  await guest.getByRole('button', { name: 'Show chat' }).click();
  await guest.locator('input[type="file"]').setInputFiles({ name: 'guest-notes.txt', mimeType: 'text/plain', buffer: Buffer.from('notes from the guest') });
  await guest.getByRole('button', { name: 'Send message' }).click();
  await expect(guest.getByTestId('guest-chat-message').filter({ hasText: 'guest-notes.txt' })).toBeVisible();
  // The attachment is named and can be opened only once the host's client has read the file record.
  const opened = host.getByRole('button', { name: 'Open guest-notes.txt' });
  await expect(opened).toBeEnabled({ timeout: 30_000 });
  await opened.click();
  await expect(host.getByRole('dialog')).toBeVisible();
  await snapshot(host, 'call-rights-host-opens-guest-file.png');
  await host.keyboard.press('Escape');

  // The host shares a file; the guest opens it through the link.
  const fetched: number[] = [];
  await guest.context().route('**/meetings/public/join/*/files/*', async (route) => {
    const response = await route.fetch();
    fetched.push(response.status());
    await route.fulfill({ response });
  });
  await host.locator('input[type="file"]').last().setInputFiles({ name: 'host-slides.txt', mimeType: 'text/plain', buffer: Buffer.from('slides from the host') });
  const shared = guest.getByTestId('guest-chat-message').filter({ hasText: 'host-slides.txt' });
  await expect(shared).toBeVisible({ timeout: 20_000 });
  await snapshot(guest, 'call-rights-guest-chat.png');
  await shared.getByTitle('Open shared file').click();
  await expect.poll(() => fetched).toEqual([200]);
});
