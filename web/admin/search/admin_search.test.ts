import { adminSectionEntries } from './admin_search';

describe('admin palette entries', () => {
  it('names admin sections and opens them in the admin view', () => {
    expect(adminSectionEntries([{ id: 'audit', label: 'Audit Logs', description: 'Searchable record.' }])).toEqual([{
      id: 'audit', type: 'Admin', title: 'Admin: Audit Logs', subtitle: 'Searchable record.', view: 'admin',
      params: { adminSection: 'audit' }, sourceKey: 'admin-section:audit',
    }]);
  });
});
