import { SignInCard } from '../../signin';
import { useAppStore } from '../../navigation';
import { prefersDark } from '../../settings';

const LIGHT_BACKGROUND = '/Dreamy%20Blue-Purple%20Abstract%20Tech%20Waves.png';
const DARK_BACKGROUND = '/Neon%20Orbital%20Wavescape.png';

export interface SignInScreenProps {
  onAuthenticated(): void;
  onJoinAsGuest?: () => void;
}

/** The sign-in card over its full-screen background (one image per theme). */
export function SignInScreen({ onAuthenticated, onJoinAsGuest }: SignInScreenProps) {
  const theme = useAppStore((s) => s.theme);
  const dark = theme === 'dark' || (theme === 'system' && prefersDark());
  return (
    <main
      data-testid="sign-in-screen"
      className="flex min-h-screen w-full items-center justify-center bg-surface bg-cover bg-center p-4"
      style={{ backgroundImage: `url("${dark ? DARK_BACKGROUND : LIGHT_BACKGROUND}")` }}
    >
      <SignInCard onAuthenticated={onAuthenticated} onJoinAsGuest={onJoinAsGuest} />
    </main>
  );
}
