import { ACCESS_TOKEN_ACCOUNT, setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../app/testing';
import { emailApi } from './api';
import { queryString } from './lib/query_string';

describe('queryString', () => {
  it.each([
    [[], ''],
    [[['mailboxId', 'm1']], '?mailboxId=m1'],
    [[['mailboxId', 'm1'], ['folder', 'inbox'], ['labelId', null], ['take', 50], ['cursor', undefined]], '?mailboxId=m1&folder=inbox&take=50'],
    [[['take', 0], ['unread', false], ['q', '']], ''],
    [[['q', 'from:nora subject:"order #1"'], ['flag', true]], '?q=from%3Anora%20subject%3A%22order%20%231%22&flag=true'],
    [[['b', '2'], ['a', '1']], '?b=2&a=1'],
  ] as const)('%j → %s', (params, expected) => expect(queryString(params)).toBe(expected));
});

describe('emailApi', () => {
  beforeEach(() => {
    resetFakes();
    installFakeClock();
    installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
    setActiveOrganisation('org-1');
  });
  afterEach(() => setActiveOrganisation(null));

  it.each([
    ['threads of a folder', () => emailApi.threads({ mailboxId: 'm 1', folder: 'inbox', labelId: null, take: 50 }), 'GET', '/email/threads?mailboxId=m%201&folder=inbox&take=50', undefined],
    ['a search', () => emailApi.search('is:unread', 'm1'), 'GET', '/email/search?q=is%3Aunread&mailboxId=m1', undefined],
    ['labels without a mailbox', () => emailApi.labels(undefined), 'GET', '/email/labels', undefined],
    ['applying labels', () => emailApi.applyLabels(['t1'], ['l1']), 'POST', '/email/threads/labels', { threadIds: ['t1'], labelIds: ['l1'], remove: false }],
    ['sending now', () => emailApi.sendDraft('d1', { undoWindowSeconds: 10 }), 'POST', '/email/drafts/d1/send', { undoWindowSeconds: 10 }],
    ['sending on a schedule', () => emailApi.sendDraft('d1', { scheduledAt: '2030-01-01T08:00:00.000Z' }), 'POST', '/email/drafts/d1/send', { scheduledAt: '2030-01-01T08:00:00.000Z' }],
    ['connecting without a client', () => emailApi.connectOAuth('google'), 'POST', '/email/providers/google/connect', {}],
    ['confirming without a name', () => emailApi.confirmConnect('tok'), 'POST', '/email/providers/connect/tok/confirm', {}],
    ['applying DNS records', () => emailApi.applyRecords('dom', ['r1']), 'POST', '/email/domains/dom/apply', { recordIds: ['r1'], confirmed: true }],
    ['deleting a template', () => emailApi.deleteTemplate('t1', 'm1'), 'DELETE', '/email/templates/t1?mailboxId=m1', undefined],
    ['deliveries of a status', () => emailApi.adminDeliveries('failed'), 'GET', '/email/admin/deliveries?status=failed', undefined],
  ])('%s', async (_name, callIt, method, path, body) => {
    const requests = installFakeTransport(() => answer(200, {}));
    await callIt();
    expect(requests).toHaveLength(1);
    expect(requests[0]!.method).toBe(method);
    expect(new URL(requests[0]!.url).pathname + new URL(requests[0]!.url).search).toBe(path);
    expect(requests[0]!.body === undefined ? undefined : JSON.parse(String(requests[0]!.body))).toEqual(body);
    expect(requests[0]!.headers['x-organisation-id']).toBe('org-1');
  });
});
