import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { initialAppState, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { createAppQueryClient } from '../../app/query';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { SocialCampaign, SocialIdea } from '../types';
import { SocialEnginePage } from './social_page';

const memberWith = (...permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

const campaign = (id: string, name: string, status: SocialCampaign['status'], startDate: string | null, endDate: string | null, posts = 0): SocialCampaign => ({
  id, name, status, startDate, endDate, contributorIds: [], targetPlatforms: [], managerId: 'u1', posts: Array.from({ length: posts }, (_, i) => ({ id: `${id}-p${i}` }) as never),
});

function show(user: PermissionUser, socialTab: string) {
  useAppStore.setState({ ...initialAppState(), activeView: 'social', socialTab });
  const wrap = (ui: ReactNode) => <QueryClientProvider client={createAppQueryClient()}>{ui}</QueryClientProvider>;
  return render(wrap(<PermissionProvider user={user}><SocialEnginePage /></PermissionProvider>));
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

describe('campaigns', () => {
  const common = {
    'GET /users': answer(200, []),
    'GET /social/campaigns/c1/performance': answer(200, { metrics: { reach: 2_500_000, engagement: 1250, clicks: 999 } }),
    'GET /social/campaigns/new/performance': answer(200, { metrics: {} }),
  };

  it('counts the filtered campaigns, filters by shown status and clears', async () => {
    installFakeRoutes({
      ...common,
      'GET /social/campaigns': answer(200, [
        campaign('c1', 'Spring launch', 'active', '2020-01-01T00:00:00Z', '2099-01-01T00:00:00Z', 2),
        campaign('c2', 'Summer teaser', 'paused', '2099-06-01T00:00:00Z', null, 1),
        campaign('c3', 'Old news', 'archived', null, null),
      ]),
    });
    show(memberWith('social.campaign.view'), 'campaigns');
    const counter = (label: string) => screen.getByText(label, { selector: 'dt' }).nextElementSibling!.textContent;
    await screen.findAllByText('Spring launch');
    expect([counter('Total Campaigns'), counter('Active'), counter('Upcoming'), counter('Completed'), counter('Total Posts')]).toEqual(['3', '1', '1', '1', '3']);
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'All Status' }), 'upcoming');
    expect(counter('Total Campaigns')).toBe('1');
    expect(screen.queryAllByRole('button', { name: /Spring launch/ })).toHaveLength(0);
    await userEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(counter('Total Campaigns')).toBe('3');
    expect(screen.queryByRole('button', { name: 'Create Campaign' })).toBeNull();
  });

  it('creates a campaign with UTC-midnight dates, selects it, and lets a manager end it', async () => {
    const made = { ...campaign('new', 'Autumn push', 'active', '2099-09-01T00:00:00.000Z', '2099-09-30T00:00:00.000Z'), description: 'Big one' };
    const server = installFakeRoutes({
      ...common,
      'GET /social/campaigns': answer(200, []),
      'POST /social/campaigns': (r) => {
        server.routes['GET /social/campaigns'] = answer(200, [made]);
        return answer(200, { ...made, ...(r.body as object) });
      },
      'PATCH /social/campaigns/new': answer(200, { ...made, status: 'completed' }),
    });
    const toasts = recordToasts();
    show(memberWith('social.campaign.view', 'social.campaign.manage'), 'campaigns');
    expect(await screen.findByText('No campaigns yet — create your first campaign to group and track posts.')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Create Campaign' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Campaign' });
    const submit = within(dialog).getByRole('button', { name: 'Create Campaign' });
    expect((submit as HTMLButtonElement).disabled).toBe(true);
    await userEvent.type(within(dialog).getByLabelText('Campaign name *'), ' Autumn push ');
    await userEvent.type(within(dialog).getByLabelText('Description'), 'Big one');
    await userEvent.type(within(dialog).getByLabelText('Start date'), '2099-09-01');
    await userEvent.click(within(dialog).getByRole('button', { name: 'LinkedIn' }));
    await userEvent.click(submit);
    await waitFor(() => expect(toasts.of('success')).toEqual(['Campaign created']));
    expect(server.to('POST /social/campaigns')[0]!.body).toEqual({ name: 'Autumn push', description: 'Big one', startDate: '2099-09-01T00:00:00.000Z', targetPlatforms: ['linkedin'], status: 'active' });

    const details = await screen.findByRole('complementary', { name: 'Autumn push' });
    expect(within(details).getByText('AUTUMN PUSH')).toBeTruthy();
    expect(within(details).getByText('1 Sept 2099 – 30 Sept 2099', { exact: false })).toBeTruthy();
    await userEvent.click(within(details).getByRole('button', { name: 'End Campaign' }));
    await waitFor(() => expect(server.to('PATCH /social/campaigns/new')[0]?.body).toEqual({ status: 'completed' }));
  });

  it('shows a chosen campaign\'s days left and compact performance', async () => {
    installFakeRoutes({ ...common, 'GET /social/campaigns': answer(200, [campaign('c1', 'Spring launch', 'active', '2020-01-01T00:00:00Z', null)]) });
    show(memberWith('social.campaign.view'), 'campaigns');
    await userEvent.click((await screen.findAllByRole('button', { name: /Spring launch/ }))[0]!);
    const details = await screen.findByRole('complementary', { name: 'Spring launch' });
    expect(await within(details).findByText('2.5M')).toBeTruthy();
    expect(within(details).getByText('1.3K')).toBeTruthy();
    expect(within(details).getByText('999')).toBeTruthy();
    expect(within(details).queryByRole('button', { name: 'End Campaign' })).toBeNull();
  });
});

describe('content ideas', () => {
  const idea = (id: string, status = 'new'): SocialIdea => ({ id, title: `Idea ${id}`, notes: null, status, source: 'manual', createdAt: '2026-03-01T10:00:00Z' });

  it('generates three ideas from the AI answer, saving them one after another', async () => {
    let open = 0;
    const server = installFakeRoutes({
      'GET /social/ideas': answer(200, []),
      'POST /social/posts/ai/assist': answer(200, { status: 'ok', text: 'Ideas:\n1. Behind the scenes at Acme\n2. A customer story about teams\n3. Three tips on sharing\n4. A fourth one left out' }),
      'POST /social/ideas': async (r) => {
        open += 1;
        expect(open).toBe(1);
        await Promise.resolve();
        open -= 1;
        return answer(200, { ...idea('x'), ...(r.body as object) });
      },
    });
    const toasts = recordToasts();
    show(memberWith('social.idea.view', 'social.idea.create'), 'ideas');
    await userEvent.click(await screen.findByRole('button', { name: 'Generate with AI' }));
    await waitFor(() => expect(toasts.of('success')).toEqual(['3 ideas generated and saved']));
    expect(server.to('POST /social/posts/ai/assist')[0]!.body).toEqual({ kind: 'ideas', prompt: 'Generate 3 social media content ideas for a team collaboration SaaS product' });
    expect(server.to('POST /social/ideas').map((s) => s.body)).toEqual(
      ['Behind the scenes at Acme', 'A customer story about teams', 'Three tips on sharing'].map((title) => ({ title, notes: 'AI generated', source: 'ai' })),
    );
  });

  it('says the AI is unavailable when it answers without text', async () => {
    const server = installFakeRoutes({ 'GET /social/ideas': answer(200, []), 'POST /social/posts/ai/assist': answer(200, { status: 'error', text: '' }) });
    const toasts = recordToasts();
    show(memberWith('social.idea.view', 'social.idea.create'), 'ideas');
    await userEvent.click(await screen.findByRole('button', { name: 'Generate with AI' }));
    await waitFor(() => expect(toasts.of('error')).toEqual(['AI assistant unavailable']));
    expect(server.to('POST /social/ideas')).toHaveLength(0);
  });

  it('saves an idea trimmed, turns one into a draft and opens Compose, and marks one used', async () => {
    const server = installFakeRoutes({
      'GET /social/ideas': answer(200, [idea('a'), idea('b', 'used')]),
      'POST /social/ideas': answer(200, idea('c')),
      'POST /social/posts': answer(200, { id: 'p1' }),
      'PATCH /social/ideas/a': answer(200, idea('a', 'used')),
    });
    const toasts = recordToasts();
    show(memberWith('social.idea.view', 'social.idea.create', 'social.post.create'), 'ideas');
    await screen.findByText('Idea a');
    expect(screen.getAllByRole('button', { name: 'Create Draft' })).toHaveLength(1);

    await userEvent.click(screen.getByRole('button', { name: 'New Idea' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Idea title *' }), '  Office tour  ');
    await userEvent.click(screen.getByRole('button', { name: 'Save Idea' }));
    await waitFor(() => expect(toasts.of('success')).toContain('Idea saved'));
    expect(server.to('POST /social/ideas')[0]!.body).toEqual({ title: 'Office tour' });
    expect(screen.queryByRole('textbox', { name: 'Idea title *' })).toBeNull();

    await userEvent.click(screen.getByRole('button', { name: 'Mark used' }));
    await waitFor(() => expect(server.to('PATCH /social/ideas/a')[0]?.body).toEqual({ status: 'used' }));
    await userEvent.click(screen.getByRole('button', { name: 'Create Draft' }));
    await waitFor(() => expect(useAppStore.getState().socialTab).toBe('compose'));
    expect(server.to('POST /social/posts')[0]!.body).toEqual({ title: 'Idea a', caption: 'Idea a', accountIds: [] });
    expect(toasts.of('success')).toContain('Draft created — continue in Compose');
  });
});
