import { fileResults } from './file_results';

describe("the drive's kind of server search results", () => {
  it('shows a file as a File opening the drive', () => {
    const kind = fileResults.serverKinds!.file!;
    expect(kind.label).toBe('File');
    expect(kind.entry({ id: 'r', resourceType: 'file', resourceId: 'f1' })).toEqual({ view: 'files' });
  });
});
