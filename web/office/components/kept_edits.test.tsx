import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { CopyInfo, CopyStore } from '../local_copy';
import { KeptEditsBanner } from './kept_edits';

const me: PermissionUser = { id: 'u1', organisationId: 'org-1', permissions: [], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' };

function memoryStore(infos: Record<string, CopyInfo>): CopyStore & { cleared: string[] } {
  const cleared: string[] = [];
  return {
    cleared,
    bind: () => { throw new Error('not here'); },
    info: async (name) => infos[name] ?? null,
    setInfo: async (name, info) => void (infos[name] = info),
    clear: async (name) => {
      cleared.push(name);
      delete infos[name];
    },
    names: async () => Object.keys(infos),
  };
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  installFakeRoutes({ 'GET /auth/me': answer(200, { id: 'u1', firstName: 'Mike', lastName: 'Member', email: 'm@x.test' }) });
});

function show(store: CopyStore, send = vi.fn(async () => undefined)) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<KeptEditsBanner store={store} send={send} />, {
    wrapper: ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}><PermissionProvider user={me}>{children}</PermissionProvider></QueryClientProvider>,
  });
  return send;
}

const device = () => memoryStore({
  'office-doc:d1:u1': { owner: 'u1', unsynced: true },
  'office-doc:d2': { owner: 'u1', unsynced: true },
  'office-doc:d3:u1': { owner: 'u1', unsynced: false },
  'office-doc:d1:u9': { owner: 'u9', unsynced: true },
});

describe('KeptEditsBanner', () => {
  it('offers the member only their own unsent copies, and sends each document once', async () => {
    const send = show(device());
    expect(await screen.findByText('Offline edits of 2 documents on this device have not reached the server yet.')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Send now' }));
    await waitFor(() => expect(send).toHaveBeenCalledTimes(2));
    expect(send.mock.calls.map((c) => (c as unknown[])[0])).toEqual(['d1', 'd2']);
    expect((send.mock.calls[0] as unknown[])[1]).toMatchObject({ id: 'u1' });
  });

  it('discards only after the confirm, and never another member\'s copy', async () => {
    const store = device();
    show(store);
    await userEvent.click(await screen.findByRole('button', { name: 'Discard' }));
    await userEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Discard' }));
    await waitFor(() => expect(store.cleared).toEqual(['office-doc:d1:u1', 'office-doc:d2']));
    await waitFor(() => expect(screen.queryByRole('status')).toBeNull());
  });
});
