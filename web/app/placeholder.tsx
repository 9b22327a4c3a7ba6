import { useEffect, useState } from 'react';
import { invokeShell, isDesktopShell } from './platform/runtime';

/** Start page until the sign-in flow exists: the app's name, version and a bridge check. */
export function Placeholder() {
  const [version, setVersion] = useState<string>('1.3.9');
  const [bridge, setBridge] = useState<string>('checking…');
  useEffect(() => {
    if (!isDesktopShell()) {
      setBridge('browser (no desktop bridge)');
      return;
    }
    invokeShell('get_app_info')
      .then((info) => {
        setVersion(String((info as { version?: string }).version ?? '?'));
        setBridge('desktop bridge ready');
      })
      .catch((e: unknown) => setBridge(`desktop bridge error: ${String(e)}`));
  }, []);
  return (
    <main className="flex h-screen flex-col items-center justify-center gap-2 text-white">
      <h1 className="text-4xl font-semibold">Zentrova One</h1>
      <p data-testid="version">Version {version}</p>
      <p data-testid="bridge">{bridge}</p>
    </main>
  );
}
