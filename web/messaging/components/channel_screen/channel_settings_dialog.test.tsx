import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { answer, installFakeTransport, installMemoryVault, resetFakes, type FakeAnswer } from '../../../app/testing';
import type { TransportRequest } from '../../../app/api';
import { initialAppState, useAppStore } from '../../../app/navigation';
import { testClient } from '../../testing/message_fixtures';
import type { Channel } from '../../types';
import { ChannelSettingsDialog } from './channel_settings_dialog';
import { SETTINGS_TEXT as T } from './channel_screen_text';

const channel: Channel = {
  id: 'c1', name: 'general', type: 'public', workspaceId: null, createdBy: 'u1', createdAt: '', updatedAt: '',
  members: [{ id: 'm1', userId: 'u1', role: 'owner' }],
};

let requests: TransportRequest[];
function setup(answers: (request: TransportRequest) => FakeAnswer) {
  resetFakes();
  installMemoryVault();
  requests = installFakeTransport(answers);
  useAppStore.setState({ ...initialAppState(), activeView: 'channel', activeChannelId: 'c1' });
  const close = vi.fn();
  const client = testClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  render(<ChannelSettingsDialog channel={channel} members={[]} users={new Map()} canManage canDelete close={close} />, { wrapper });
  return { close, user: userEvent.setup() };
}
const calls = () => requests.map((r) => `${r.method} ${new URL(r.url).pathname.replace(/^.*\/channels/, '/channels')}`);

describe('channel settings', () => {
  it('asks before deleting, sends nothing on cancel, and deletes once confirmed', async () => {
    const { close, user } = setup(() => answer(204));
    await user.click(screen.getByRole('button', { name: T.deleteChannel }));
    expect(screen.getByText(T.confirmText)).toBeTruthy();
    await user.click(screen.getByRole('button', { name: T.cancel }));
    expect(calls()).toEqual([]);

    await user.click(screen.getByRole('button', { name: T.deleteChannel }));
    await user.click(screen.getByRole('button', { name: T.confirmDelete }));
    await waitFor(() => expect(close).toHaveBeenCalled());
    expect(calls()).toEqual(['DELETE /channels/c1']);
    expect(useAppStore.getState().activeView).toBe('home');
  });

  it('saves the name before the members', async () => {
    const { close, user } = setup(() => answer(200, channel));
    await user.click(screen.getByRole('button', { name: T.save }));
    await waitFor(() => expect(close).toHaveBeenCalled());
    expect(calls().filter((c) => !c.startsWith('GET'))).toEqual(['PATCH /channels/c1', 'PUT /channels/c1/members']);
  });

  it('a failing rename sends no member list and shows the error in the dialog', async () => {
    const { close, user } = setup(() => answer(400, { message: 'Name taken' }));
    await user.click(screen.getByRole('button', { name: T.save }));
    expect(await screen.findByRole('alert')).toBeTruthy();
    expect(calls()).toEqual(['PATCH /channels/c1']);
    expect(close).not.toHaveBeenCalled();
  });
});
