import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { answer, installFakeClock, installMemoryVault, resetFakes } from '../../../app/testing';
import { installFakeRoutes } from '../../../app/testing';
import { installFakeShell, removeFakeShell } from '../../../app/testing';
import { deleteEndedQuestion, MeetingsWidget } from './collaboration_widgets';

const member: PermissionUser = {
  id: 'u1', organisationId: 'org-1', permissions: ['collaboration.meeting.delete'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
};
const meeting = (id: string, status: string) => ({ id, title: `Meeting ${id}`, status, type: 'meeting', scheduledAt: '2030-01-01T10:00:00.000Z' });

function mount() {
  const server = installFakeRoutes({
    'GET /meetings': answer(200, [meeting('m1', 'ended'), meeting('m2', 'ended'), meeting('m3', 'scheduled')]),
    'DELETE /meetings/ended': answer(204),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={member}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  render(<MeetingsWidget />, { wrapper });
  return server;
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  vi.spyOn(window, 'confirm').mockImplementation(() => {
    throw new Error('the web view never shows window.confirm');
  });
});
afterEach(() => {
  removeFakeShell();
  vi.restoreAllMocks();
});

it.each([
  [1, 'Delete 1 ended meeting? This cannot be undone.'],
  [2, 'Delete 2 ended meetings? This cannot be undone.'],
])('asks about %i ended meetings in the member\'s words', (n, text) => expect(deleteEndedQuestion(n)).toBe(text));

describe('deleting ended meetings from the widget', () => {
  it('in a browser asks in the UI kit dialog and deletes only after the member confirms', async () => {
    const server = mount();
    fireEvent.click(await screen.findByRole('button', { name: 'Delete ended' }));
    expect(await screen.findByText(deleteEndedQuestion(2))).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByText(deleteEndedQuestion(2))).toBeNull());
    expect(server.to('DELETE /meetings/ended')).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: 'Delete ended' }));
    const dialog = await screen.findByTestId('confirm-dialog');
    fireEvent.click(Array.from(dialog.querySelectorAll('button')).find((b) => b.textContent === 'Delete ended')!);
    await waitFor(() => expect(server.to('DELETE /meetings/ended')).toHaveLength(1));
  });

  it.each([
    ['Delete ended', 1],
    ['Cancel', 0],
  ])('inside the shell asks through the shell\'s dialog; the answer %j deletes %i times', async (pressed, deletes) => {
    const shell = installFakeShell((command) => (command === 'plugin:dialog|message' ? pressed : null));
    const server = mount();
    fireEvent.click(await screen.findByRole('button', { name: 'Delete ended' }));
    await waitFor(() => expect(shell.commands()).toContain('plugin:dialog|message'));
    expect(shell.calls[0]!.args).toMatchObject({ message: deleteEndedQuestion(2), buttons: { OkCancelCustom: ['Delete ended', 'Cancel'] } });
    await new Promise((r) => setTimeout(r, 20));
    expect(server.to('DELETE /meetings/ended')).toHaveLength(deletes);
    expect(screen.queryByTestId('confirm-dialog')).toBeNull();
  });
});
