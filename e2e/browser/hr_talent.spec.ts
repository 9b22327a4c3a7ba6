import { expect, test, type Browser, type Page } from '@playwright/test';
import { API_URL, control, resetServer } from './server';
import { snapshot } from './shots';
import { enterPassword, expectWorkspace, openSignIn, signInInNewPage } from './signin_steps';
import { openFromPalette } from './palette_steps';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const STEP = { timeout: 20_000 };
const PASSWORD = 'Test-Member-2026!';

test.beforeEach(resetServer);

/** A member who reads performance (and no more), with an employee record, signed in on a page of their own. */
async function performanceReader(browser: Browser, first: string, last: string): Promise<Page> {
  const email = `${first.toLowerCase()}.${last.toLowerCase()}@acme.test`;
  await control('members', { email, password: PASSWORD, organisationId: ACME, employee: true, firstName: first, lastName: last, permissions: ['hrms.access', 'hrms.performance.view'] });
  const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
  await openSignIn(page);
  await enterPassword(page, email, PASSWORD);
  await expectWorkspace(page, `${first} ${last}`, 'Acme Works');
  return page;
}

/** The Reviews card of the performance tab, opened as My Performance. */
async function openReviews(page: Page) {
  await openFromPalette(page, 'My Performance', /My Performance/);
  await expect(page.getByTestId('performance-tab')).toBeVisible(STEP);
  return page.getByTestId('performance-tab').getByRole('region', { name: 'Reviews' });
}

test('a review goes from the cycle overview to the reviewer, the employee and a recommended increment', async ({ browser }) => {
  test.setTimeout(180_000);
  const rita = await performanceReader(browser, 'Rita', 'Reviewer');
  const eve = await performanceReader(browser, 'Eve', 'Employee');

  // HR opens a cycle on the overview and assigns Eve's review to Rita.
  const hr = await signInInNewPage(browser, 'admin');
  await openFromPalette(hr, 'Performance Review', /Performance Review/);
  const overview = hr.getByTestId('performance-cycles-page');
  await overview.getByRole('button', { name: 'Create New Cycle' }).first().click();
  let dialog = hr.getByRole('dialog');
  await dialog.getByLabel('Name *').fill('Annual 2027');
  await dialog.getByRole('button', { name: 'Create cycle' }).click();
  await expect(dialog).toBeHidden(STEP);
  const row = overview.getByRole('row').filter({ hasText: 'Annual 2027' });
  await expect(row).toContainText('Draft', STEP);
  await row.getByRole('button', { name: 'Cycle actions' }).click();
  await hr.getByRole('menuitem', { name: 'Activate' }).click();
  await expect(row).toContainText('In Progress', STEP);
  await overview.getByRole('button', { name: 'Assign Review' }).click();
  dialog = hr.getByRole('dialog');
  await dialog.getByLabel('Cycle').selectOption({ label: 'Annual 2027' });
  await dialog.getByLabel('Employee').selectOption({ label: 'Eve Employee' });
  await dialog.getByLabel('Reviewer').selectOption({ label: 'Rita Reviewer' });
  await dialog.getByRole('button', { name: 'Assign' }).click();
  await expect(dialog).toBeHidden(STEP);
  await expect(row).toContainText('0%', STEP);
  await snapshot(hr, 'hr-talent-cycles.png', { fullPage: true });

  // Rita submits it.
  const ritaTab = await openReviews(rita);
  const ritaRow = ritaTab.getByRole('row').filter({ hasText: 'Eve Employee' });
  await ritaRow.getByRole('button', { name: 'Submit review' }).click();
  dialog = rita.getByRole('dialog');
  await dialog.getByRole('group', { name: 'Overall rating' }).getByRole('button', { name: '4 of 5' }).click();
  await dialog.getByLabel('Strengths').fill('Calm under pressure');
  await dialog.getByRole('button', { name: 'Submit review' }).click();
  await expect(dialog).toBeHidden(STEP);
  await expect(ritaRow).toContainText('4/5', STEP);

  // Eve acknowledges it.
  const eveTab = await openReviews(eve);
  const eveRow = eveTab.getByRole('row').filter({ hasText: 'Annual 2027' });
  await eveRow.getByRole('button', { name: 'Acknowledge' }).click();
  await expect(eveRow).toContainText('acknowledged', STEP);

  // HR recommends an increment, which files a compensation revision.
  const hrTab = await openReviews(hr);
  const hrRow = hrTab.getByRole('row').filter({ hasText: 'Eve Employee' }).filter({ hasText: 'Annual 2027' });
  await hrRow.getByRole('button', { name: 'Recommend' }).click();
  dialog = hr.getByRole('dialog');
  await dialog.getByLabel('Recommendation').selectOption('increment');
  await dialog.getByLabel('Proposed CTC *').fill('1200000');
  await dialog.getByRole('button', { name: 'Recommend' }).click();
  await expect(dialog).toBeHidden(STEP);
  await expect(hrRow).toContainText('→ increment', STEP);
  await expect(hrRow.getByRole('button', { name: 'Recommend' })).toHaveCount(0);
  await snapshot(hr, 'hr-talent-performance.png', { fullPage: true });

  // The revision is Eve's own: she reads it.
  const login = await fetch(`${API_URL}/auth/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email: 'eve.employee@acme.test', password: PASSWORD }) });
  const { tokens } = (await login.json()) as { tokens: { accessToken: string } };
  const revisions = await fetch(`${API_URL}/hrms/compensation/revisions`, { headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME } });
  expect(await revisions.json()).toMatchObject([{ type: 'increment', status: 'draft', proposedSalary: { ctc: 1200000, currency: 'INR' }, employee: { firstName: 'Eve' } }]);
});
