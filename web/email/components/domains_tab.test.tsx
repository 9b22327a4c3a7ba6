import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ACCESS_TOKEN_ACCOUNT, setActiveOrganisation } from '../../app/auth';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { DOMAINS_TEXT as TEXT } from '../lib/domains';
import type { EmailDnsRecord, EmailDomain } from '../types';
import { DomainsTab } from './domains_tab';

const record = (id: string, status: string, type = 'TXT'): EmailDnsRecord => ({ id, type, name: `${id}.acme.test`, value: `v=${id}`, status });
let domains: EmailDomain[];

function renderTab(extra: Record<string, Parameters<typeof installFakeRoutes>[0][string]> = {}) {
  const server = installFakeRoutes({ 'GET /email/domains': () => answer(200, domains), ...extra });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><DomainsTab /></QueryClientProvider>);
  return server;
}
const openDomain = async (name: string) => {
  await userEvent.click(await screen.findByRole('button', { name: new RegExp(`^${name}`) }));
  return screen.getByRole('generic', { name: `${name}${TEXT.detailSuffix}` });
};

beforeEach(() => {
  resetFakes();
  installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
  setActiveOrganisation('org-1');
  domains = [
    { id: 'd1', name: 'acme.test', status: 'verified', verificationToken: 'tok-1', records: [record('mx', 'verified', 'MX'), record('spf', 'conflicting'), record('dmarc', 'proposed'), record('dkim', 'proposed')] },
    { id: 'd2', name: 'shop.test', status: 'pending', verificationToken: 'zentrova-verification=abc', records: [] },
  ];
});
afterEach(() => setActiveOrganisation(null));

it('adds the trimmed name, sends nothing for a blank one, and keeps the text when the server refuses it', async () => {
  const server = renderTab({ 'POST /email/domains': (r) => ((r.body as { name: string }).name === 'bad' ? answer(400, { message: 'name must be a domain name such as example.com' }) : answer(201, {})) });
  const field = await screen.findByPlaceholderText(TEXT.placeholder);
  await userEvent.type(field, '   ');
  await userEvent.click(screen.getByRole('button', { name: TEXT.add }));
  expect(server.to('POST /email/domains')).toHaveLength(0);

  await userEvent.clear(field);
  await userEvent.type(field, '  new.test ');
  await userEvent.click(screen.getByRole('button', { name: TEXT.add }));
  await waitFor(() => expect((field as HTMLInputElement).value).toBe(''));
  expect(server.to('POST /email/domains')[0]!.body).toEqual({ name: 'new.test' });
  await waitFor(() => expect(server.to('GET /email/domains')).toHaveLength(2));

  await userEvent.type(field, 'bad');
  await userEvent.click(screen.getByRole('button', { name: TEXT.add }));
  await waitFor(() => expect(server.to('POST /email/domains')).toHaveLength(2));
  expect((field as HTMLInputElement).value).toBe('bad');
});

it('a pending domain shows its token and verifies; once verified the box gives way to the record actions', async () => {
  const server = renderTab({
    'POST /email/domains/d2/verify': () => {
      domains = domains.map((d) => (d.id === 'd2' ? { ...d, status: 'verified' } : d));
      return answer(200, {});
    },
  });
  const card = await openDomain('shop.test');
  expect(within(card).getByText(TEXT.verifyBox)).toBeTruthy();
  expect(within(card).getByText('zentrova-verification=abc')).toBeTruthy();
  expect(within(card).queryByRole('button', { name: TEXT.propose })).toBeNull();
  await userEvent.click(within(card).getByRole('button', { name: TEXT.verify }));
  expect(await within(card).findByRole('button', { name: TEXT.propose })).toBeTruthy();
  expect(within(card).queryByText(TEXT.verifyBox)).toBeNull();
  expect(server.to('POST /email/domains/d2/verify')).toHaveLength(1);
});

it('offers "Mark applied" on proposed records only and sends that record alone', async () => {
  const server = renderTab({ 'POST /email/domains/d1/apply': answer(200, {}) });
  const card = await openDomain('acme.test');
  const buttons = within(card).getAllByRole('button', { name: TEXT.markApplied });
  expect(buttons).toHaveLength(2);
  expect(within(within(card).getByRole('listitem', { name: 'TXT spf.acme.test' })).queryByRole('button', { name: TEXT.markApplied })).toBeNull();
  await userEvent.click(within(within(card).getByRole('listitem', { name: 'TXT dkim.acme.test' })).getByRole('button', { name: TEXT.markApplied }));
  await waitFor(() => expect(server.to('POST /email/domains/d1/apply')).toHaveLength(1));
  expect(server.to('POST /email/domains/d1/apply')[0]!.body).toEqual({ recordIds: ['dkim'], confirmed: true });
});

it('shows the detected configuration of the open domain, without an MX line when DNS has no MX hosts', async () => {
  renderTab({ 'POST /email/domains/d2/detect': answer(200, { dnsProvider: 'Cloudflare', spfRecords: [], dkimSelectors: [], mtaSts: {}, mx: [] }) });
  const card = await openDomain('shop.test');
  await userEvent.click(within(card).getByRole('button', { name: TEXT.detect.trim() }));
  const box = await within(card).findByRole('generic', { name: TEXT.detected });
  expect(box.textContent).toContain('DNS provider: Cloudflare');
  expect(box.textContent).toContain('MX provider: none');
  expect(box.textContent).not.toContain('MX: ');
});
