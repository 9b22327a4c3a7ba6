import { render, screen } from '@testing-library/react';
import { configureUiKit } from '@zentrova-one/ui';
import { UserMenu } from './user_menu';

vi.mock('../../startup/use_switch_organisation', () => ({ useSwitchOrganisation: () => () => undefined }));
vi.mock('../../permissions', () => ({ usePermissionContext: () => ({ user: null }) }));

afterEach(() => configureUiKit({ downloadFile: null }));

describe('the user menu', () => {
  it("shows the member's avatar picture when one is stored", async () => {
    const download = vi.fn(async () => new Blob(['png']));
    configureUiKit({ downloadFile: download });
    URL.createObjectURL = vi.fn(() => 'blob:avatar');
    URL.revokeObjectURL = vi.fn();
    render(<UserMenu me={{ id: 'u1', email: 'ann@acme.test', firstName: 'Ann', avatarFileId: 'f-avatar' } as never} organisation={undefined} organisations={[]} />);
    expect((await screen.findByTestId('own-avatar')).getAttribute('src')).toBe('blob:avatar');
    expect(download).toHaveBeenCalledWith('f-avatar');
  });

  it('shows the initial without a picture', () => {
    render(<UserMenu me={{ id: 'u1', email: 'ann@acme.test', firstName: 'Ann' } as never} organisation={undefined} organisations={[]} />);
    expect(screen.queryByTestId('own-avatar')).toBeNull();
    screen.getByText('A');
  });
});
