import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { readStoredValue } from '../../app/platform';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { DrivePage, WELCOME_KEY } from './drive_page';

const folder = (id: string, name: string, visibility?: string) => ({ id, name, visibility, createdAt: '2026-01-01T00:00:00Z', updatedAt: '2026-01-02T00:00:00Z' });
const file = (id: string, name: string) => ({ id, originalName: name, mimeType: 'text/plain', size: 10, uploaderId: 'me', createdAt: '2026-01-01T00:00:00Z' });

beforeEach(() => {
  resetFakes();
  localStorage.clear();
  installMemoryVault();
  installFakeClock(Date.parse('2026-02-10T10:00:00.000Z'));
  setActiveOrganisation('org-1');
  installFakeRoutes({
    'GET /auth/me': answer(200, { id: 'me', email: 'me@x.test' }),
    'GET /auth/users': answer(200, []),
    'GET /organisations/org-1/members': answer(200, []),
    'GET /drive/drives': answer(200, { shared: [{ id: 'd1', name: 'Engineering', role: 'contributor' }] }),
    'GET /files/usage': answer(200, { user: { usedBytes: 95, limitBytes: 100 } }),
    'GET /drive/policy': answer(200, { maxFileSizeBytes: 1000 }),
    'GET /drive/nodes': answer(200, { folders: [folder('p', 'Private box', 'private')], files: [file('a', 'a.txt')] }),
    'GET /drive/trash': answer(200, { folders: [folder('t1', 'Old')], files: [file('t2', 'old.txt')] }),
    'GET /drive/starred': answer(200, { folders: [], files: [file('s', 'starred.txt')] }),
  });
});
afterEach(() => setActiveOrganisation(null));

function show() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><DrivePage /></QueryClientProvider>);
}

describe('DrivePage', () => {
  it('shows storage in red above 90 %, the welcome banner until dismissed, and badges inside a private folder', async () => {
    show();
    expect(await screen.findByText('95.0%')).toBeTruthy();
    expect(screen.getAllByTestId('usage-bar')[0]!.className).toContain('bg-error');
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(readStoredValue(WELCOME_KEY)).toBe('1');
    expect(screen.queryByText('Store, share and collaborate with your team')).toBeNull();
    expect((await screen.findAllByText('Private')).length).toBe(1);
    fireEvent.click(screen.getByText('Private box'));
    // Inside the private folder everything listed is private too.
    expect((await screen.findAllByText('Private')).length).toBe(2);
    expect(within(screen.getByRole('navigation', { name: 'Breadcrumb' })).getByText('Private box')).toBeTruthy();
  });

  it('counts the trash and offers only Restore and Delete forever there; Remove star only in Starred', async () => {
    show();
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: 'Trash' }));
    expect(await screen.findByText('2 items in trash')).toBeTruthy();
    fireEvent.contextMenu(screen.getByText('old.txt'));
    expect(screen.getAllByRole('menuitem').map((m) => m.textContent)).toEqual(['Restore', 'Delete forever']);

    await user.click(screen.getByRole('button', { name: 'My Drive' }));
    fireEvent.contextMenu(await screen.findByText('a.txt'));
    expect(screen.getAllByRole('menuitem').map((m) => m.textContent)).toContain('Add to starred');
    await user.click(screen.getByRole('button', { name: 'Starred' }));
    fireEvent.contextMenu(await screen.findByText('starred.txt'));
    const entries = screen.getAllByRole('menuitem').map((m) => m.textContent);
    expect(entries).toContain('Remove star');
    expect(entries).not.toContain('Add to starred');
  });

  it('keeps a refused folder name in the dialog with the reason, and closes once the server takes one', async () => {
    show();
    const user = userEvent.setup();
    const routes = installFakeRoutes({
      'GET /auth/me': answer(200, { id: 'me', email: 'me@x.test' }),
      'GET /auth/users': answer(200, []),
      'GET /organisations/org-1/members': answer(200, []),
      'GET /drive/drives': answer(200, { shared: [] }),
      'GET /files/usage': answer(200, { user: { usedBytes: 1, limitBytes: 100 } }),
      'GET /drive/policy': answer(200, { maxFileSizeBytes: 1000 }),
      'GET /drive/nodes': answer(200, { folders: [], files: [] }),
      'POST /drive/folders': (request) =>
        (request.body as { name: string }).name.includes('/')
          ? answer(400, { message: 'A name cannot contain "/" or "\\".' })
          : answer(201, folder('new', (request.body as { name: string }).name)),
    });
    await user.click(await screen.findByRole('button', { name: /^New$/ }));
    await user.click(screen.getByRole('menuitem', { name: /New folder/ }));
    const field = screen.getByRole('textbox', { name: 'Folder name' });
    await user.type(field, 'Q1/plans');
    await user.click(screen.getByRole('button', { name: 'Create' }));

    expect((await screen.findByRole('alert')).textContent).toBe('A name cannot contain "/" or "\\".');
    expect((screen.getByRole('textbox', { name: 'Folder name' }) as HTMLInputElement).value).toBe('Q1/plans');

    await user.clear(field);
    await user.type(field, 'Q1 plans{Enter}');
    await vi.waitFor(() => expect(screen.queryByRole('textbox', { name: 'Folder name' })).toBeNull());
    expect(routes.to('POST /drive/folders').map((r) => r.body)).toEqual([{ name: 'Q1/plans' }, { name: 'Q1 plans' }]);
  });
});
