import { expect, test } from '@playwright/test';
import { resetServer } from './server';

test.beforeEach(resetServer);

test('the client loads in a plain browser and names itself', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByText('Zentrova One').first()).toBeVisible();
});
