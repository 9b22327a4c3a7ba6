/**
 * Stand-in for the downloads module until it lands: saves a blob through the
 * browser's download. The real module saves through the shell's file dialog.
 */
export async function saveBlobToDisk(blob: Blob, fileName: string): Promise<void> {
  const url = URL.createObjectURL(blob);
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.rel = 'noopener';
    document.body.appendChild(link);
    link.click();
    link.remove();
  } finally {
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}
