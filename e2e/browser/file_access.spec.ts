// Who sees a stored file, tried as people would: a file at the top of one member's My Drive stays
// theirs, an unsafe name is refused on screen, and the client's reporter sees only the evidence
// shared with the client.
import { expect, test, type Page } from '@playwright/test';
import { control, members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn, signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

async function openDrive(page: Page) {
  await page.getByRole('button', { name: 'Drive', exact: true }).or(page.getByRole('link', { name: 'Drive', exact: true })).first().click();
  await expect(page.getByRole('heading', { name: 'My Drive' })).toBeVisible({ timeout: 30_000 });
}
const card = (page: Page, name: string) => page.locator('[data-node]').filter({ hasText: name }).first();

test('a file at the top of one member\'s My Drive is invisible to another, and an unsafe folder name is refused on screen', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openDrive(mike);
  await mike.getByTestId('drive-file-input').setInputFiles([{ name: 'salary-review.txt', mimeType: 'text/plain', buffer: Buffer.from('confidential') }]);
  await expect(card(mike, 'salary-review.txt')).toBeVisible({ timeout: 30_000 });

  await mike.getByRole('button', { name: 'New', exact: true }).click();
  await mike.getByRole('menuitem', { name: /New folder/ }).click();
  await mike.getByLabel('Folder name').fill('..');
  await mike.getByRole('button', { name: 'Create' }).click();
  await expect(mike.getByText(/must not be "\." or "\.\."/)).toBeVisible();
  // The dialog waits for the server: the refused name is still there to mend.
  await expect(mike.getByLabel('Folder name')).toHaveValue('..');
  await mike.getByRole('button', { name: 'Cancel' }).click();

  const mona = await signInInNewPage(browser, 'manager', undefined, 1);
  await openDrive(mona);
  await expect(card(mona, 'salary-review.txt')).toHaveCount(0);
  await mona.getByRole('button', { name: 'Shared with me' }).click();
  await expect(mona.getByRole('heading', { name: 'Shared with me' })).toBeVisible();
  await expect(card(mona, 'salary-review.txt')).toHaveCount(0);
  await snapshot(mona, 'drive-other-member.png');
});

test('an external reporter sees only the evidence shared with the client', async ({ browser }) => {
  const olivia = await signInInNewPage(browser, 'owner');
  await olivia.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'QA', exact: true }).click();
  await olivia.getByRole('row').filter({ hasText: 'PP-1' }).getByText('Invoice download fails for partners').click();
  const detail = olivia.getByRole('dialog', { name: 'Invoice download fails for partners' });
  await expect(detail.getByLabel('Comment visibility')).toBeVisible({ timeout: 30_000 });
  const attach = detail.getByTestId('qa-attach-input');
  await attach.setInputFiles({ name: 'internal-notes.txt', mimeType: 'text/plain', buffer: Buffer.from('root cause: internal') });
  await expect(detail.getByText('internal-notes.txt')).toBeVisible({ timeout: 30_000 });
  await detail.getByLabel('Comment visibility').selectOption({ label: 'Client visible' });
  await attach.setInputFiles({ name: 'steps-for-client.txt', mimeType: 'text/plain', buffer: Buffer.from('try again after the fix') });
  await expect(detail.getByText('steps-for-client.txt')).toBeVisible({ timeout: 30_000 });

  // Erin signs in with her temporary password and chooses her own first.
  const erin = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
  await openSignIn(erin);
  await enterPassword(erin, members.external.email, members.external.password);
  await enterCode(erin, totpCode(members.external.totp));
  const change = erin.getByTestId('forced-password-change');
  await change.getByLabel('Temporary password', { exact: true }).fill(members.external.password);
  await change.getByLabel('New password', { exact: true }).fill('Erin-Chosen-Password-2026');
  await change.getByLabel('Confirm new password', { exact: true }).fill('Erin-Chosen-Password-2026');
  await change.getByLabel('Authenticator code').fill(totpCode(members.external.totp, 1));
  await change.getByRole('button', { name: 'Save password' }).click();
  await expectWorkspace(erin, 'Erin External', 'Acme Works');
  // Led to the bug by a notification, as the client's people are.
  await control('notifications', {
    email: members.external.email, title: 'PP-1 was updated', resourceType: 'qa-bug', link: '/projects/8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314/qa/PP-1',
  });
  await erin.getByRole('button', { name: 'Notifications' }).click();
  await erin.getByText('PP-1 was updated').click();
  const seen = erin.getByRole('dialog', { name: 'Invoice download fails for partners' });
  await expect(seen.getByText('steps-for-client.txt')).toBeVisible({ timeout: 30_000 });
  await expect(seen.getByText('internal-notes.txt')).toHaveCount(0);
  await snapshot(erin, 'qa-external-evidence.png');
});
