// The bug tracker: a lead files a bug with a screenshot, is warned of a likely duplicate and moves the bug along the workflow;
// the client's reporter, led to their bug by a notification, sees only what the client may see.
import { expect, test } from '@playwright/test';
import { control, members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn, signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

// A 1×1 PNG as the screenshot evidence.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mP8/x8AAwMCAO+ip1sAAAAASUVORK5CYII=', 'base64');

test('a bug reported with a screenshot is warned of a duplicate and moved along the workflow', async ({ browser }) => {
  const olivia = await signInInNewPage(browser, 'owner');
  await olivia.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'QA', exact: true }).click();
  await expect(olivia.getByRole('heading', { name: 'My Bugs' })).toBeVisible({ timeout: 30_000 });
  await expect(olivia.getByText('Login button does nothing on Safari')).toBeVisible();

  await olivia.getByRole('button', { name: 'Report Bug' }).click();
  const picker = olivia.getByRole('dialog', { name: 'Report Bug' });
  await picker.getByLabel('Project').selectOption({ label: 'Website relaunch' });
  await picker.getByRole('button', { name: 'Continue' }).click();

  const report = olivia.getByRole('dialog', { name: 'Create Bug' });
  await report.getByLabel('Bug title *').fill('Login button does not work on Safari');
  await report.getByLabel('Description').focus();
  await expect(report.getByRole('status')).toContainText('WR-1');
  await report.getByTestId('qa-evidence-input').setInputFiles({ name: 'safari.png', mimeType: 'image/png', buffer: PNG });
  await expect(report.getByText('safari.png')).toBeVisible();
  await snapshot(olivia, 'qa-report-bug.png');
  await report.getByRole('button', { name: 'Create bug' }).click();
  await expect(report).toHaveCount(0);

  await olivia.getByRole('row').filter({ hasText: 'WR-5' }).getByText('Login button does not work on Safari').click();
  const detail = olivia.getByRole('dialog', { name: 'Login button does not work on Safari' });
  await expect(detail.getByText('internal', { exact: true })).toBeVisible({ timeout: 30_000 });
  const status = detail.getByLabel('Status');
  for (const [to, label] of [['triaged', 'Triaged'], ['assigned', 'Assigned']] as const) {
    await status.selectOption({ label });
    await expect(status).toHaveValue(to);
  }
  await detail.getByRole('tab', { name: /Activity/ }).click();
  await expect(detail.getByText('status: triaged → assigned')).toBeVisible();
  await snapshot(olivia, 'qa-bug-detail.png');
  await detail.getByRole('button', { name: 'Close' }).first().click();
  await expect(olivia.getByRole('row').filter({ hasText: 'WR-5' }).getByText('Assigned')).toBeVisible();
  await snapshot(olivia, 'qa-bug-tracker.png');
});

test('an external reporter opened at their bug by a notification sees its external status and nothing internal', async ({ browser }) => {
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
  await control('notifications', {
    email: members.external.email, title: 'PP-1 was updated', resourceType: 'qa-bug', link: '/projects/8b2f3c4d-5e6f-4071-9b82-c9d0e1f20314/qa/PP-1',
  });
  await erin.getByRole('button', { name: 'Notifications' }).click();
  await erin.getByText('PP-1 was updated').click();
  const detail = erin.getByRole('dialog', { name: 'Invoice download fails for partners' });
  await expect(detail.getByText('In progress').first()).toBeVisible({ timeout: 30_000 });
  await expect(detail.getByText('Assigned')).toHaveCount(0);
  for (const label of ['Status', 'Severity', 'Visibility', 'Assignee']) await expect(detail.getByLabel(label)).toHaveCount(0);
  await expect(detail.getByText('AI Assist')).toHaveCount(0);
  await snapshot(erin, 'qa-external-view.png');
  await detail.getByRole('button', { name: 'Close' }).first().click();
  await expect(erin.getByText('Internal audit of partner roles')).toHaveCount(0);
  await expect(erin.getByRole('row').filter({ hasText: 'PP-1' })).toContainText('In progress');
});
