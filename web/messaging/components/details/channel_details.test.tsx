import { fireEvent, render, screen } from '@testing-library/react';
import { initialAppState, useAppStore } from '../../../app/navigation';
import { ChannelDetails } from './channel_details';

const openExternalUrl = vi.fn(async (_url: string) => true);
vi.mock('../../../app/bridge', () => ({ openExternalUrl: (url: string) => openExternalUrl(url) }));

const channel = {
  id: 'c1', name: 'general', type: 'public', workspaceId: null, createdBy: 'me', createdAt: '2026-01-05T10:00:00Z', updatedAt: '2026-01-05T10:00:00Z',
  members: [{ id: 'x1', userId: 'me', role: 'owner' }, { id: 'x2', userId: 'u-mona', role: 'member' }, { id: 'x3', userId: 'u-mod', role: 'moderator' }],
};
const addModerator = vi.fn();
const removeModerator = vi.fn();
vi.mock('../../queries', () => ({
  useChannels: () => ({ data: [channel] }),
  usePinnedMessages: () => ({ data: [{ id: 'p1', content: '', senderId: 'u-mona', createdAt: '2026-01-06T00:00:00Z' }] }),
  useMessages: () => ({
    messages: [
      { id: 'm1', content: 'Plan at https://plan.test/q3 and https://b.test', senderId: 'u-mona', createdAt: '2026-01-06T00:00:00Z', deletedAt: null },
      { id: 'm2', content: 'https://gone.test', senderId: 'u-mona', createdAt: '2026-01-06T00:00:00Z', deletedAt: '2026-01-07T00:00:00Z' },
    ],
  }),
  useAddChannelModerator: () => ({ mutate: addModerator }),
  useRemoveChannelModerator: () => ({ mutate: removeModerator }),
}));
vi.mock('../../../app/query', async (original) => ({
  ...(await original<typeof import('../../../app/query')>()),
  useResourceFiles: () => ({ data: [{ id: 'f1', originalName: 'budget.xlsx', mimeType: 'x', size: 4096, downloadUrl: 'https://files.test/f1?sig=1', createdAt: '2026-01-06T00:00:00Z' }] }),
}));
vi.mock('../../../app/members', async (original) => ({
  ...(await original<typeof import('../../../app/members')>()),
  usePeople: () => ({ name: (id: string) => ({ me: 'Mike Member', 'u-mona': 'Mona Manager', 'u-mod': 'Max Moderator' })[id] ?? 'Member', email: () => '', role: () => '', external: (id: string) => id === 'u-mod' }),
}));
vi.mock('../../../app/permissions', () => ({ usePermissionContext: () => ({ user: { id: 'me' } }) }));

describe('the channel details', () => {
  beforeEach(() => {
    openExternalUrl.mockClear();
    useAppStore.setState({ ...initialAppState(), rightPanelOpen: true });
  });

  it('shows the channel, its pinned attachment and its files, opening files outside the app', () => {
    useAppStore.setState({ activeView: 'channel', activeChannelId: 'c1' });
    render(<ChannelDetails />);
    expect(screen.getByTestId('details-title').textContent).toBe('#general');
    screen.getByText('public channel · 3 members');
    screen.getByText('Attachment');
    screen.getByText('1 pinned');
    fireEvent.click(screen.getByRole('button', { name: /budget.xlsx/ }));
    expect(openExternalUrl).toHaveBeenCalledWith('https://files.test/f1?sig=1');
  });

  it('lists the links of messages that are not deleted and opens them outside the app', () => {
    useAppStore.setState({ activeView: 'channel', activeChannelId: 'c1' });
    render(<ChannelDetails />);
    fireEvent.click(screen.getByRole('tab', { name: 'Links' }));
    const links = screen.getAllByTestId('details-link');
    expect(links.map((l) => l.textContent)).toEqual(['https://plan.test/q3', 'https://b.test']);
    fireEvent.click(links[0]!);
    expect(openExternalUrl).toHaveBeenCalledWith('https://plan.test/q3');
  });

  it('lets the channel owner promote a member and demote a moderator, with no button on the own row', () => {
    useAppStore.setState({ activeView: 'channel', activeChannelId: 'c1' });
    render(<ChannelDetails />);
    fireEvent.click(screen.getByRole('tab', { name: 'Members (3)' }));
    expect(screen.getAllByRole('button', { name: 'Moderator' })).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Moderator' }));
    expect(addModerator).toHaveBeenCalledWith({ channelId: 'c1', userId: 'u-mona' });
    fireEvent.click(screen.getByRole('button', { name: 'Demote' }));
    expect(removeModerator).toHaveBeenCalledWith({ channelId: 'c1', userId: 'u-mod' });
    screen.getByText('External');
  });
});
