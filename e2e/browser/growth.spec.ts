import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { snapshot } from './shots';
import { signInInNewPage } from './signin_steps';

const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

async function openGrowthEntry(page: Page, label: string) {
  const nav = page.getByRole('navigation', { name: 'Growth Engine' }).first();
  await nav.getByRole('button', { name: label, exact: true }).click();
}

test('an administrator saves an ICP whose weights total 95, then runs a campaign to its first template batch', async ({ browser }) => {
  test.setTimeout(150_000);
  const page = await signInInNewPage(browser, 'admin');
  await page.getByRole('button', { name: 'Growth', exact: true }).first().click();

  await openGrowthEntry(page, 'ICP Profiles');
  await expect(page.getByRole('heading', { level: 1, name: 'ICP Profiles' })).toBeVisible(STEP);
  await page.getByRole('button', { name: 'New ICP profile' }).click();
  const editor = page.getByRole('dialog', { name: 'New ICP profile' });
  await editor.getByLabel('Name *').fill('Pune agencies');
  await editor.getByLabel('Employee fit').fill('20');
  await expect(editor.getByText('Weights total 95 — recommended 100.')).toBeVisible(STEP);
  await snapshot(page, 'growth/icp-editor.png');
  await editor.getByRole('button', { name: 'Save ICP profile' }).click();
  await expect(page.getByText('ICP saved')).toBeVisible(STEP);
  await expect(page.getByRole('heading', { name: 'Pune agencies' })).toBeVisible(STEP);
  await snapshot(page, 'growth/icp-profiles.png');

  await openGrowthEntry(page, 'Campaigns');
  await page.getByRole('button', { name: 'New campaign' }).click();
  const form = page.getByRole('dialog', { name: 'New campaign' });
  await form.getByLabel('Name *').fill('Pune SaaS');
  await form.getByLabel('ICP profile').selectOption({ label: 'Pune agencies' });
  await form.getByRole('button', { name: 'Create campaign' }).click();
  await expect(page.getByText('Campaign created')).toBeVisible(STEP);
  await snapshot(page, 'growth/campaigns.png');
  await page.getByRole('link', { name: 'Pune SaaS' }).click();

  await expect(page.getByRole('heading', { level: 1, name: 'Pune SaaS' })).toBeVisible(STEP);
  await expect(page.getByText('Pune agencies · India · target 100 companies')).toBeVisible(STEP);
  await page.getByRole('button', { name: 'Run discovery' }).click();
  await expect(page.getByRole('tab', { name: /^Companies \([1-9]\d*\)$/ })).toBeVisible(STEP);

  await page.getByRole('button', { name: 'Email template' }).click();
  const template = page.getByRole('dialog', { name: 'Email template' });
  await expect(template.getByLabel('Initial email body')).toHaveValue(/I came across \{\{Company\}\}/, STEP);
  await template.getByLabel('Subject lines — one per line (rotated per company)').fill('A note for {{Company}}\n\nHow {{Company}} works');
  await snapshot(page, 'growth/template.png');
  await template.getByRole('button', { name: 'Save template' }).click();
  await expect(page.getByText('Template saved')).toBeVisible(STEP);

  await page.getByRole('button', { name: 'Send batch' }).click();
  await expect(page.getByText(/^[1-9]\d* emails queued — sending one every 15s$/)).toBeVisible(STEP);
  await page.getByRole('tab', { name: /^Outreach/ }).click();
  await expect(page.getByRole('cell', { name: /^(A note for|How) .+/ }).first()).toBeVisible(STEP);
  await snapshot(page, 'growth/campaign-page.png', { fullPage: true });
});

test('a reply asking to be removed is classified UNSUBSCRIBE and its address joins the suppression list', async ({ browser }) => {
  test.setTimeout(150_000);
  const page = await signInInNewPage(browser, 'admin');
  await page.getByRole('button', { name: 'Growth', exact: true }).first().click();

  await openGrowthEntry(page, 'Campaigns');
  await page.getByRole('button', { name: 'New campaign' }).click();
  const form = page.getByRole('dialog', { name: 'New campaign' });
  await form.getByLabel('Name *').fill('Reply check');
  await form.getByRole('button', { name: 'Create campaign' }).click();
  await page.getByRole('link', { name: 'Reply check' }).click();
  await page.getByRole('button', { name: 'Run discovery' }).click();
  await expect(page.getByRole('tab', { name: /^Companies \([1-9]\d*\)$/ })).toBeVisible(STEP);
  await page.getByRole('button', { name: 'Email template' }).click();
  await page.getByRole('dialog', { name: 'Email template' }).getByRole('button', { name: 'Save template' }).click();
  await expect(page.getByText('Template saved')).toBeVisible(STEP);
  await page.getByRole('button', { name: 'Send batch' }).click();
  await expect(page.getByText(/^[1-9]\d* emails queued — sending one every 15s$/)).toBeVisible(STEP);

  // The batch's first e-mail goes out at once.
  await openGrowthEntry(page, 'Outreach');
  await page.getByRole('tab', { name: 'All messages' }).click();
  await page.getByLabel('Status').selectOption('SENT');
  const sent = page.getByRole('row').filter({ has: page.getByRole('button', { name: 'Simulate reply' }) }).first();
  await expect(sent).toBeVisible(STEP);
  const address = ((await sent.getByRole('cell').nth(1).textContent()) ?? '').trim();
  expect(address).toContain('@');
  await sent.getByRole('button', { name: 'Simulate reply' }).click();
  const simulator = page.getByRole('dialog', { name: 'Simulate inbound reply (dev)' });
  await simulator.getByRole('button', { name: 'Please remove me from your list.' }).click();
  await simulator.getByRole('button', { name: 'Inject reply' }).click();
  await expect(page.getByText('Simulated reply injected — classification queued')).toBeVisible(STEP);

  await page.getByRole('tab', { name: /^Replies/ }).click();
  await expect(page.getByText('UNSUBSCRIBE (95%)')).toBeVisible(STEP);
  await snapshot(page, 'growth/replies.png');
  await page.getByRole('tab', { name: /^Suppression/ }).click();
  await expect(page.getByRole('row').filter({ hasText: address.toLowerCase() }).getByText('unsubscribe')).toBeVisible(STEP);
});
