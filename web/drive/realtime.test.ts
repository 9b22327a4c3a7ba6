import { QueryClient } from '@tanstack/react-query';
import { onDriveSync } from './realtime';
import { driveKeys } from './keys';

describe('drive realtime', () => {
  it.each([['drive.changed', true], ['file.created', true], ['hrms.leave', false]])('a sync %s refreshes the drive: %s', (tag, stale) => {
    const client = new QueryClient();
    client.setQueryData(driveKeys.drives('org-1'), { shared: [] });
    client.setQueryData(driveKeys.drives('org-2'), { shared: [] });
    onDriveSync({ tag }, { client, organisationId: 'org-1', now: () => 0 });
    expect(client.getQueryState(driveKeys.drives('org-1'))!.isInvalidated).toBe(stale);
    expect(client.getQueryState(driveKeys.drives('org-2'))!.isInvalidated).toBe(false);
  });
});
