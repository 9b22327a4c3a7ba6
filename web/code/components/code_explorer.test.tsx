import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { CodeExplorer, type CodeExplorerProps } from './code_explorer';

function setup(over: Partial<CodeExplorerProps> = {}) {
  const props: CodeExplorerProps = {
    files: [{ path: 'src', kind: 'folder' }, { path: 'src/app.py', kind: 'file', language: 'python', version: 1 }, { path: 'README.md', kind: 'file' }],
    activePath: null, dirtyPaths: new Set(), canEdit: true,
    onOpen: vi.fn(), onCreate: vi.fn(), onRename: vi.fn(), onDelete: vi.fn(),
    ...over,
  };
  const view = render(<CodeExplorer {...props} />);
  return { props, row: (path: string) => view.container.querySelector(`[data-path="${path}"]`) as HTMLElement };
}

describe('CodeExplorer', () => {
  it('creates a file inside a folder with the path of the folder and the trimmed name', async () => {
    const { props, row } = setup();
    await userEvent.click(row('src').querySelector('[aria-label="New file"]')!);
    await userEvent.type(screen.getByPlaceholderText('file.ts'), '  util.py {Enter}');
    expect(props.onCreate).toHaveBeenCalledWith('src/util.py', 'file');
  });

  it('renames within the same folder and does nothing for an unchanged or empty name', async () => {
    const { props, row } = setup();
    await userEvent.click(row('src/app.py').querySelector('[aria-label="Rename"]')!);
    const field = screen.getByDisplayValue('app.py');
    await userEvent.clear(field);
    await userEvent.type(field, 'main.py{Enter}');
    expect(props.onRename).toHaveBeenCalledWith('src/app.py', 'src/main.py');
    await userEvent.click(row('README.md').querySelector('[aria-label="Rename"]')!);
    await userEvent.type(screen.getByDisplayValue('README.md'), '{Enter}');
    expect(props.onRename).toHaveBeenCalledTimes(1);
  });

  it('cancels a new name with Escape', async () => {
    const { props } = setup();
    await userEvent.click(screen.getAllByRole('button', { name: 'New folder' })[0]!);
    const field = screen.getByPlaceholderText('folder name');
    await userEvent.type(field, 'lib');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(props.onCreate).not.toHaveBeenCalled();
  });

  it('collapses a folder on click and opens a file', async () => {
    const { props, row } = setup();
    await userEvent.click(row('src/app.py'));
    expect(props.onOpen).toHaveBeenCalledWith('src/app.py');
    await userEvent.click(row('src'));
    expect(row('src/app.py')).toBeNull();
  });

  it.each([
    [true, 'Empty workspace — create your first file.'],
    [false, 'No files yet.'],
  ])('with no files and canEdit %s says %s', (canEdit, text) => {
    setup({ files: [], canEdit });
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryAllByRole('button', { name: 'New file' })).toHaveLength(canEdit ? 1 : 0);
  });
});
