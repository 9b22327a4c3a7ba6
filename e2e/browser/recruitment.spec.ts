import { expect, test, type Page } from '@playwright/test';
import { control, resetServer } from './server';
import { enterPassword, expectWorkspace, openSignIn, signInAs } from './signin_steps';
import { snapshot } from './shots';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const LONG = { timeout: 20_000 };

test.beforeEach(resetServer);

async function open(page: Page, text: string, view: string) {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible(LONG);
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill(text);
  await palette.getByRole('option', { name: `View ${text} Open view` }).click();
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', view, LONG);
}

test('a recruiter drafts a job with the AI assistant, publishes it and copies its apply link', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await signInAs(page, 'admin');
  await open(page, 'Jobs', 'jobs');
  await page.getByRole('button', { name: 'Create New Job' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Job Title').fill('Platform Engineer');
  await dialog.getByLabel('Department').selectOption({ label: 'Engineering' });
  await dialog.getByLabel('Location').fill('Bengaluru, Remote');
  await dialog.getByRole('radio', { name: 'Remote' }).click();
  await dialog.getByRole('radio', { name: 'Full-time' }).click();
  await dialog.getByRole('button', { name: 'AI Assistant' }).click();
  await dialog.getByRole('button', { name: /^Write description/ }).click();
  await dialog.getByRole('button', { name: 'Use in editor' }).click();
  await expect(dialog.getByRole('heading', { name: 'About the role' })).toBeVisible(LONG);
  await dialog.getByRole('button', { name: /^Requirements Generate/ }).click();
  await expect(dialog.getByText(/3\+ years of relevant experience/).first()).toBeVisible(LONG);
  await dialog.getByRole('button', { name: 'Use in editor' }).click();
  await snapshot(page, 'recruitment-job-editor.png');
  await dialog.getByRole('button', { name: 'Publish Job' }).click();
  await expect(page.getByText('"Platform Engineer" published to the careers page')).toBeVisible(LONG);
  const row = page.getByRole('row', { name: /Platform Engineer/ });
  await expect(row.getByText('Open', { exact: true })).toBeVisible(LONG);
  await row.getByRole('button', { name: 'Job actions' }).click();
  await page.getByRole('menuitem', { name: 'Copy apply link' }).click();
  await expect(page.getByText('Apply link copied')).toBeVisible(LONG);
  expect(await page.evaluate(() => navigator.clipboard.readText())).toMatch(/\/acme[-a-z]*\/platform-engineer-/);
  await snapshot(page, 'recruitment-jobs.png');
});

test('a candidate with a résumé is screened, reviewed, put on hold, interviewed and offered', async ({ page }) => {
  await signInAs(page, 'admin');
  await open(page, 'Talent Pool', 'talent-pool');
  await page.getByRole('button', { name: 'Add Candidate' }).click();
  let dialog = page.getByRole('dialog');
  await dialog.getByLabel('Full name').fill('Nia Okafor');
  await dialog.getByLabel('Email').fill('Nia.Okafor@Example.test');
  await dialog.getByLabel('Apply to job (optional)').selectOption({ label: 'Senior Backend Engineer' });
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(dialog).toBeHidden(LONG);
  const row = page.getByRole('row', { name: /Nia Okafor/ });
  await expect(row.getByText('nia.okafor@example.test')).toBeVisible(LONG);
  await expect(row.getByRole('button', { name: 'Screen' })).toBeDisabled();
  await row.getByLabel('Upload', { exact: true }).setInputFiles({ name: 'nia-cv.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4 Go PostgreSQL') });
  await expect(row.getByText('nia-cv.pdf')).toBeVisible(LONG);
  await row.getByRole('button', { name: 'Screen' }).click();
  dialog = page.getByRole('dialog');
  await expect(dialog.getByText('AI-generated — requires human review')).toBeVisible(LONG);
  await snapshot(page, 'recruitment-screening.png');
  await dialog.getByRole('button', { name: 'Mark reviewed' }).click();
  await expect(dialog.getByText('Reviewed', { exact: true })).toBeVisible(LONG);
  await page.keyboard.press('Escape');

  await row.getByRole('button', { name: 'Decide' }).click();
  dialog = page.getByRole('dialog');
  await dialog.getByLabel('Decision').selectOption('hold');
  await dialog.getByLabel('Rationale').fill('Budget in January');
  await dialog.getByRole('button', { name: 'Record decision' }).click();
  await expect(dialog).toBeHidden(LONG);
  await page.getByRole('tab', { name: 'On Hold (2)' }).click();
  await expect(page.getByText('On hold: Budget in January')).toBeVisible(LONG);
  await snapshot(page, 'recruitment-talent-pool.png');

  await open(page, 'Interviews', 'interviews');
  await page.getByRole('button', { name: 'Schedule Interview' }).click();
  dialog = page.getByRole('dialog');
  await dialog.getByLabel('Candidate').selectOption({ label: 'Nia Okafor (nia.okafor@example.test)' });
  await dialog.getByLabel('Type').fill('phone');
  await dialog.getByRole('button', { name: 'Schedule', exact: true }).click();
  await expect(dialog).toBeHidden(LONG);
  const session = page.getByRole('row', { name: /Nia Okafor/ });
  await session.getByRole('button', { name: 'Record interview result' }).click();
  dialog = page.getByRole('dialog');
  await dialog.getByRole('radio', { name: /No show/ }).click();
  await dialog.getByRole('button', { name: 'Save result' }).click();
  await expect(page.getByText('Marked Nia Okafor as No show')).toBeVisible(LONG);
  await expect(session.getByText('Cancelled', { exact: true })).toBeVisible(LONG);
  await expect(session.getByText('No show', { exact: true })).toBeVisible();
  await snapshot(page, 'recruitment-sessions.png');

  await open(page, 'Talent Pool', 'talent-pool');
  await page.getByRole('tab', { name: /^On Hold/ }).click();
  await page.getByRole('row', { name: /Nia Okafor/ }).getByRole('button', { name: 'Decide' }).click();
  dialog = page.getByRole('dialog');
  await dialog.getByLabel('Decision').selectOption('offer');
  await dialog.getByRole('button', { name: 'Record decision' }).click();
  await expect(dialog).toBeHidden(LONG);

  await open(page, 'Interview Workspace', 'interview');
  await page.getByRole('tab', { name: 'Decisions' }).click();
  const decision = page.getByRole('listitem').filter({ hasText: 'Nia Okafor' }).filter({ hasText: 'offer' });
  await decision.getByRole('button', { name: 'Create offer' }).click();
  dialog = page.getByRole('dialog');
  await expect(dialog.getByRole('button', { name: 'Save draft offer' })).toBeDisabled();
  await dialog.getByLabel('Annual compensation').fill('2400000');
  await dialog.getByRole('button', { name: 'Save draft offer' }).click();
  await expect(dialog).toBeHidden(LONG);
  const offer = page.getByRole('listitem').filter({ hasText: 'INR' }).filter({ hasText: 'Nia Okafor' });
  await offer.getByRole('button', { name: 'Send' }).click();
  await offer.getByRole('button', { name: 'Accept' }).click();
  await expect(offer.getByText('accepted')).toBeVisible(LONG);
  await snapshot(page, 'recruitment-offers.png');
});

test('a member with own scope sees only their own sessions', async ({ page }) => {
  const password = 'Own-Scope-2026!';
  await control('members', { email: 'ola.own@acme.test', password, organisationId: ACME, permissions: ['interview.access', 'interview.interview.view'], firstName: 'Ola', lastName: 'Own' });
  // The recruiter's side is made through the server's control: a candidate with Ola's e-mail and an interview.
  await control('recruitment/candidate-session', { organisationId: ACME, name: 'Ola Own', email: 'ola.own@acme.test' });
  await openSignIn(page);
  await enterPassword(page, 'ola.own@acme.test', password);
  await expectWorkspace(page, 'Ola Own', 'Acme Works');
  await open(page, 'Interviews', 'interviews');
  await expect(page.getByRole('row', { name: /Ola Own/ })).toBeVisible(LONG);
  await expect(page.getByRole('row', { name: /Priya Raman/ })).toHaveCount(0);
  await expect(page.getByText('Showing 1–1 of 1 interviews')).toBeVisible();
});

test('an interviewer runs an AI interview while the candidate answers, ends it and goes on to the evaluations', async ({ page }) => {
  const { sessionId } = (await control('recruitment/candidate-session', { organisationId: ACME, name: 'Rui Santos', email: 'rui.santos@example.test' })) as { sessionId: string };
  await signInAs(page, 'admin');
  await open(page, 'Interviews', 'interviews');
  await page.getByRole('row', { name: /Rui Santos/ }).getByRole('button', { name: 'AI interview' }).click();
  await expect(page.getByRole('heading', { name: 'AI Interview with Rui Santos' })).toBeVisible(LONG);
  await page.getByRole('button', { name: 'Start interview' }).click();
  await expect(page.getByTestId('progress-text')).toHaveText('Question 1 of 3', LONG);
  await control('recruitment/ai-answer', { organisationId: ACME, sessionId, answer: 'I have led a team of five building payment services in Go and PostgreSQL.' });
  await expect(page.getByTestId('progress-text')).toHaveText('Question 2 of 3', LONG);
  await snapshot(page, 'recruitment-ai-room.png');
  await page.getByRole('button', { name: 'Pause' }).click();
  await expect(page.getByRole('button', { name: 'Resume' })).toBeVisible(LONG);
  await page.getByRole('button', { name: 'End Interview' }).click();
  const overlay = page.getByRole('dialog', { name: 'Interview Ended' });
  await expect(overlay.getByText('The AI analysis and interview transcript have been saved.')).toBeVisible(LONG);
  await expect(overlay.getByText(/^\d+ \/ 100$/)).toBeVisible(LONG);
  await snapshot(page, 'recruitment-ai-room-ended.png');
  await overlay.getByRole('button', { name: 'Continue to Evaluation' }).click();
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'interview', LONG);
});
