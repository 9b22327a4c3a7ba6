// @vitest-environment jsdom
import { toastStore } from '@zentrova-one/ui';
import {
  answer,
  installFakeTransport,
  installMemoryVault,
  resetFakes,
  installFakeShell,
  removeFakeShell,
} from '../testing';
import { downloadFileToDisk, saveBlobToDisk } from './downloads';

const toasts = () => toastStore.getState().toasts.map((t) => [t.kind, t.message]);

let clicked: string[];
beforeEach(() => {
  installMemoryVault();
  toastStore.getState().clear();
  clicked = [];
  URL.createObjectURL = () => 'blob:test';
  URL.revokeObjectURL = () => {};
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push(this.download);
  });
});
afterEach(() => {
  removeFakeShell();
  resetFakes();
  vi.restoreAllMocks();
});

describe('saving a blob', () => {
  it('inside the shell sends the bytes as a raw body with the encoded name, and announces the path', async () => {
    const shell = installFakeShell(() => '/home/m/report 2024.pdf');
    await expect(saveBlobToDisk(new Blob(['abc']), 'report 2024.pdf')).resolves.toBe('/home/m/report 2024.pdf');
    expect(shell.calls[0]).toEqual({
      command: 'save_blob',
      args: new Uint8Array([97, 98, 99]),
      options: { headers: { 'x-file-name': 'report%202024.pdf' } },
    });
    expect(toasts()).toEqual([['success', 'Saved to /home/m/report 2024.pdf']]);
  });

  it.each([
    ['the member cancels the dialog', () => null, []],
    ['the shell fails', () => Promise.reject('Picked location is not a filesystem path'), [['error', 'Picked location is not a filesystem path']]],
  ])('answers none when %s', async (_, reply, want) => {
    installFakeShell(reply);
    await expect(saveBlobToDisk(new Blob(['x']), 'codes.txt')).resolves.toBeNull();
    expect(toasts().map(([kind, text]) => [kind, String(text).replace(/\.$/, '')])).toEqual(want);
  });

  it('outside the shell starts a browser download and answers the name', async () => {
    await expect(saveBlobToDisk(new Blob(['x']), 'export.csv')).resolves.toBe('export.csv');
    expect(clicked).toEqual(['export.csv']);
  });
});

describe('saving a stored file', () => {
  it("inside the shell hands the record's download address to the shell", async () => {
    installFakeTransport(() => answer(200, { id: 'f1', downloadUrl: 'http://localhost:3000/storage/files/f1?sig=x' }));
    const shell = installFakeShell(() => '/home/m/a.pdf');
    await expect(downloadFileToDisk('f1', 'a.pdf')).resolves.toBe('/home/m/a.pdf');
    expect(shell.calls[0]).toMatchObject({ command: 'download_file', args: { url: 'http://localhost:3000/storage/files/f1?sig=x', fileName: 'a.pdf' } });
  });

  it('without a download address shows "Download link unavailable" and answers none', async () => {
    installFakeTransport(() => answer(200, { id: 'f1' }));
    const shell = installFakeShell();
    await expect(downloadFileToDisk('f1', 'a.pdf')).resolves.toBeNull();
    expect(shell.calls).toEqual([]);
    expect(toasts()[0]?.[0]).toBe('error');
    expect(toasts()[0]?.[1]).toMatch(/Download link unavailable/);
  });

  it('outside the shell downloads the bytes with the session and starts a browser download', async () => {
    const requests = installFakeTransport(() => answer(200, 'bytes'));
    await expect(downloadFileToDisk('f1', 'a.pdf')).resolves.toBe('a.pdf');
    expect(requests[0]!.url).toBe('http://localhost:3000/files/f1/download?stream=true');
    expect(clicked).toEqual(['a.pdf']);
  });
});
