import { expect, test } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { API_URL, control, resetServer } from './server';
import { snapshot } from './shots';
import { enterPassword, openSignIn, signInInNewPage } from './signin_steps';
import { openFromPalette } from './palette_steps';

const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

test('HR writes a policy with a table and a link and publishes it to a department', async ({ browser }) => {
  test.setTimeout(150_000);
  const hr = await signInInNewPage(browser, 'admin');
  await openFromPalette(hr, 'Policies', /Policies/);
  await expect(hr.getByRole('heading', { name: 'Policies', exact: true })).toBeVisible(STEP);
  await expect(hr.getByText('Create a policy to start collecting e-signatures.')).toBeVisible(STEP);
  await hr.getByRole('button', { name: 'Create Policy' }).click();

  const dialog = hr.getByRole('dialog');
  await dialog.getByPlaceholder('e.g. Code of Conduct and Ethics Policy').fill('Remote Work');
  const surface = dialog.getByRole('textbox', { name: 'Policy content' });
  await surface.click();
  await hr.keyboard.type('Read the handbook first.');
  // Select the last word and link it.
  for (let i = 0; i < 'first.'.length; i++) await hr.keyboard.press('Shift+ArrowLeft');
  await dialog.getByRole('button', { name: 'Insert link' }).click();
  await dialog.getByLabel('Link URL').fill('example.com/handbook');
  await dialog.getByLabel('Link URL').press('Enter');
  await surface.click();
  await hr.keyboard.press('Control+End');
  await dialog.getByRole('button', { name: 'Insert table' }).click();
  await expect(surface.locator('th')).toHaveCount(3, STEP);
  await expect(dialog.getByText(/Word count: \d+/)).toBeVisible(STEP);

  await dialog.getByLabel('Category *').fill('People');
  await dialog.getByLabel('Audience *').selectOption('department');
  await dialog.getByLabel('Department *').selectOption({ label: 'Engineering' });
  await dialog.getByLabel('Signature Due Date *').fill('2030-01-31');
  await snapshot(hr, 'hr-policies-create.png');
  await dialog.getByRole('button', { name: 'Publish & Assign' }).click();
  await expect(dialog).toBeHidden(STEP);

  const row = hr.getByRole('row').filter({ hasText: 'Remote Work' });
  await expect(row).toContainText('Published', STEP);
  await expect(row).toContainText('Engineering');
  await expect(row).toContainText('Read the handbook first.');
  await row.getByText('Remote Work').click();
  const detail = hr.getByRole('dialog');
  const content = detail.getByTestId('policy-content');
  await expect(content.getByRole('link', { name: 'first.' })).toHaveAttribute('href', 'https://example.com/handbook', STEP);
  await expect(content.locator('th')).toHaveText(['Column 1', 'Column 2', 'Column 3']);
  await expect(detail.getByText('Audience: Engineering')).toBeVisible();
  await snapshot(hr, 'hr-policies-detail.png');
  await hr.keyboard.press('Escape');
  await snapshot(hr, 'hr-policies-list.png', { fullPage: true });
});

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

async function memberWith(email: string, permissions: string[], firstName: string) {
  const password = 'Test-Member-2026!';
  await control('members', { email, password, organisationId: ACME, permissions, employee: true, firstName, lastName: 'Tester' });
  const login = await fetch(`${API_URL}/auth/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email, password }) });
  const { tokens } = (await login.json()) as { tokens: { accessToken: string } };
  const api = async <T = Record<string, unknown>>(path: string, body?: unknown, method = body === undefined ? 'GET' : 'POST'): Promise<T> => {
    const res = await fetch(`${API_URL}${path}`, {
      method, headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
    return (await res.json()) as T;
  };
  return { email, password, api };
}

test('an employee reads a three-page policy, ticks it once every page is drawn, draws a signature and signs', async ({ page }) => {
  test.setTimeout(180_000);
  const hr = await memberWith('hana.hr@acme.test', ['hrms.access', 'hrms.policy.view', 'hrms.policy.manage', 'hrms.employee.view'], 'Hana');
  const eve = await memberWith('eve.employee@acme.test', ['hrms.access', 'hrms.policy.view'], 'Eve');
  const me = await eve.api<{ id: string }>('/hrms/employees/me');
  // Enough paragraphs to fill three pages.
  const body = Array.from({ length: 120 }, (_, i) => `<p>Clause ${i + 1}: remote work is agreed with the line manager in advance.</p>`).join('');
  const policy = await hr.api<{ id: string }>('/hrms/policies', { title: 'Remote Work', category: 'People', audience: 'assigned', body, signatureDueDate: '2030-01-31' });
  await hr.api(`/hrms/policies/${policy.id}/status`, { status: 'published', signatureDueDate: '2030-01-31' }, 'PATCH');
  await hr.api(`/hrms/policies/${policy.id}/assignments`, { employeeIds: [me.id] });

  await page.setViewportSize({ width: 1400, height: 900 });
  await openSignIn(page);
  await enterPassword(page, eve.email, eve.password);
  await expect(page.getByTestId('workspace-member')).toHaveText('Eve Tester', { timeout: 45_000 });
  await openFromPalette(page, 'Company Policy', /Company Policy/);
  await expect(page.getByText('Action Required: 1 policy awaits your signature')).toBeVisible(STEP);
  await page.getByRole('button', { name: 'Review Now' }).click();

  const tick = page.getByRole('checkbox', { name: 'I have read, understood and agree to comply with Remote Work (v1).' });
  await expect(page.getByRole('toolbar', { name: 'Policy PDF controls' })).toContainText('1 / 3', STEP);
  // Every page draws below the others; the tick unlocks once the third has been drawn.
  await expect(page.getByRole('group', { name: 'Remote Work, page 3' }).locator('canvas')).toHaveAttribute('width', /\d+/, STEP);
  await expect(tick).toBeEnabled(STEP);
  await tick.click();
  await expect(tick).toBeChecked(STEP);
  await expect(tick).toBeDisabled(STEP);

  const pad = page.getByLabel('Draw your electronic signature');
  const box = (await pad.boundingBox())!;
  const mid = box.y + box.height / 2;
  await page.mouse.move(box.x + 20, mid);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) await page.mouse.move(box.x + 20 + i * ((box.width - 40) / 12), mid + (i % 2 ? -box.height / 4 : box.height / 4));
  await page.mouse.up();
  await expect(page.getByText('Draw your signature here')).toBeHidden(STEP);
  await snapshot(page, 'hr-policies-signing.png');
  await page.getByRole('button', { name: 'Sign & Submit' }).click();

  await expect(page.getByText("You're all up to date")).toBeVisible(STEP);
  const row = page.getByRole('row').filter({ hasText: 'Remote Work' });
  await expect(row).toContainText('Signed', STEP);
  await row.getByRole('button', { name: 'More actions for Remote Work' }).click();
  const download = page.waitForEvent('download');
  await page.getByRole('menuitem', { name: 'Download signed PDF' }).click();
  const saved = await download;
  expect(saved.suggestedFilename()).toMatch(/^signed-company-policy-.+\.pdf$/);
  const bytes = await readFile((await saved.path())!);
  expect(bytes.subarray(0, 5).toString('latin1')).toBe('%PDF-');
  await snapshot(page, 'hr-policies-signed.png', { fullPage: true });
});
