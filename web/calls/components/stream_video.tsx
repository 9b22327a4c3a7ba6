import { useEffect, useRef, type CSSProperties } from 'react';

export interface StreamVideoProps {
  stream: MediaStream | null;
  className?: string;
  style?: CSSProperties;
  muted?: boolean;
}

/** A stream in a video element that plays inline by itself, muted unless told otherwise. */
export function StreamVideo({ stream, className, style, muted = true }: StreamVideoProps) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const video = ref.current;
    if (!video) return;
    video.srcObject = stream;
    if (stream) void video.play()?.catch(() => undefined);
  }, [stream]);
  return <video ref={ref} className={className} style={style} muted={muted} autoPlay playsInline />;
}
