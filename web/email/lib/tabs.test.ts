import { folderCount, listGrants, visibleSettingsTabs } from './tabs';

it.each([
  [['*'], 'email.domain.view', true],
  [['email.domain.view'], 'email.domain.view', true],
  [['email.*'], 'email.domain.view', true],
  [['email.domain.*'], 'email.domain.view', true],
  [['email.domain'], 'email.domain.view', false],
  [['hrms.*'], 'email.domain.view', false],
  [[], 'email.domain.view', false],
])('%j grants %s: %s', (held, permission, granted) => expect(listGrants(held, permission)).toBe(granted));

it.each([
  [['email.*'], ['Accounts', 'Domains & DNS', 'Migration', 'Signatures & Rules', 'Contacts', 'Administration']],
  [['email.delivery.view'], ['Accounts', 'Signatures & Rules', 'Contacts', 'Administration']],
  [[], ['Accounts', 'Signatures & Rules', 'Contacts']],
])('%j shows %j', (held, labels) => expect(visibleSettingsTabs(held).map((t) => t.label)).toEqual(labels));

describe('folder counts', () => {
  const mailbox = { id: 'm1', unread: 4 };
  const map = { 'm1:inbox': 9, 'm1:spam': 2, 'm1:drafts': 1, 'm2:spam': 7 };
  it.each([
    ['inbox', 4],
    ['spam', 2],
    ['drafts', 3 + 1],
    ['trash', 0],
  ])('%s shows %i', (folder, count) => expect(folderCount(folder, mailbox, map, 3)).toBe(count));
  it('shows nothing without a mailbox', () => expect(folderCount('inbox', undefined, map, 3)).toBe(0));
});
