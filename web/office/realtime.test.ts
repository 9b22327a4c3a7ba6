import { QueryClient } from '@tanstack/react-query';
import { onOfficeSync } from './realtime';
import { officeKeys } from './keys';

describe('office realtime', () => {
  it.each([['office.changed', true], ['drive.changed', false]])('a sync %s refreshes office data: %s', (tag, stale) => {
    const client = new QueryClient();
    client.setQueryData(officeKeys.folders('org-1'), []);
    client.setQueryData(officeKeys.folders('org-2'), []);
    onOfficeSync({ tag }, { client, organisationId: 'org-1', now: () => 0 });
    expect(client.getQueryState(officeKeys.folders('org-1'))!.isInvalidated).toBe(stale);
    expect(client.getQueryState(officeKeys.folders('org-2'))!.isInvalidated).toBe(false);
  });
});
